/** Route id of the signed-in group's layout, route file `(protected)/_layout`. */
export const PROTECTED_GROUP_ROUTE_ID = '(protected)/_layout';

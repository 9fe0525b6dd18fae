export default function SignedInLayout() {
  return null;
}

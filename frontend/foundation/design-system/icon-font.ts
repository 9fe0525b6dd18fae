// The icon font's stylesheets: its base rules and its solid style. Every component that draws
// these icons imports this one module (the brand icons add `brands.min.css`), so the bundle
// holds a single copy of the rules, in the start-up stylesheet, whichever screen loads first.
import '@fortawesome/fontawesome-free/css/fontawesome.min.css';
import '@fortawesome/fontawesome-free/css/solid.min.css';

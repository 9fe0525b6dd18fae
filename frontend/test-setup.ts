// Every front-end test starts here.
import { configure } from '@testing-library/react';

// How long findBy* and waitFor keep looking before they give up: a ceiling for a condition
// that never comes true, not a pause. The library's 1 s is too little on a loaded machine.
configure({ asyncUtilTimeout: 30_000 });

// The account's public entry: what the other subsystem folders may use from it (sign-in
// screens, onboarding, profile and its sheets, settings, devices and pairing live in this
// folder, one sub-folder per screen group). Route files under frontend/routes/ import the
// screens directly; other folders import only from here.
export {};

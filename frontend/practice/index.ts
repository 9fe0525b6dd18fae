// Practice's public entry: what the other subsystem folders may use from it (the runner,
// exercise views, board, home, challenges, statistics, mistakes, quick practice and worksheet
// live in this folder, one sub-folder per screen group). Route files under frontend/routes/
// import the screens directly; other folders import only from here.
export {};

// Put ahead of the test programs, which run under node only: this Emscripten loads the .wasm
// file with fetch() wherever fetch exists, which under node fails for a file path; without it
// the loader reads the file. (The declaration hides node's global fetch in this script.)
// eslint-disable-next-line no-redeclare, no-unused-vars -- hiding the global is its whole job
var fetch;

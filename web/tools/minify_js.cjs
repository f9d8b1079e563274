// Shortens the names in emcc's JavaScript glue (emcc only strips its whitespace), in place:
//   node minify_js.cjs [--page] FILE
// The glue runs as a classic script in the page, so its top-level names are shortened too; `Module`,
// the one name the page shares with it, is kept. Properties keep their names: the page and the
// WebAssembly module reach the glue through them. --page: one of the page's own scripts, whose
// top-level names the page's other scripts may share (kept). Debian's terser (node-terser) does the work.
"use strict";
const { readFileSync, writeFileSync } = require("node:fs");
const { minify } = require("/usr/share/nodejs/terser/dist/bundle.min.cjs");

const args = process.argv.slice(2);
const page = args[0] === "--page";
const [file] = page ? args.slice(1) : args;
if (!file) {
  console.error("usage: node minify_js.cjs [--page] FILE");
  process.exit(2);
}
minify(readFileSync(file, "utf8"), {
  toplevel: !page,
  mangle: { reserved: ["Module"] },
  compress: { passes: 2 },
  format: { comments: false },
}).then((result) => writeFileSync(file, result.code), (error) => {
  console.error(`minify_js: ${file}: ${error.message || error}`);
  process.exit(1);
});

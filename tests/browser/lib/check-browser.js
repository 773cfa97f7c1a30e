// Starts the browser once and closes it again, before the browser tests: a
// browser that cannot start (missing, broken, no usable sandbox) ends the run
// at once with one line saying why, instead of failing every test.
'use strict';
const { launch } = require('./browser');

launch()
  .then((chromium) => chromium.close())
  .then(() => process.exit(0), (error) => {
    console.error(error.message);
    process.exit(1);
  });

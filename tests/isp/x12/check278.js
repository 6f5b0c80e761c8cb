// Reads a 278 request file with node-x12's strict parser, which refuses an
// interchange whose header, control numbers or segment count do not add up,
// and prints the values of the queries given after the file as JSON.
// Usage: node check278.js FILE QUERY...
'use strict'
const fs = require('fs')
const { X12Parser, X12QueryEngine } = require('node-x12')

const [file, ...queries] = process.argv.slice(2)
try {
  const interchange = new X12Parser(true).parse(fs.readFileSync(file, 'latin1'))
  const engine = new X12QueryEngine(false)
  const values = {}
  for (const q of queries) values[q] = engine.query(interchange, q).map(r => r.value)
  process.stdout.write(JSON.stringify(values))
} catch (e) {
  process.stderr.write(`${e.name}: ${e.message}\n`)
  process.exit(1)
}

// Pairs cardtool's fit with the reference optimizer (fsrs-rs through its npm
// binding) on one review log: both fit the first 80 % of the log's days and
// are judged on the items of the remaining days (their history from the
// whole log), with the reference's own evaluation (recency-weighted log loss
// and RMSE of bins) and fitbench's plain log loss.
//
//   node compare.mjs CARDTOOL FITBENCH LOG [RUNS] [TRAINLOG]
//
// TRAINLOG, when given, receives the first 80 % of the log (for farm-bench).
// Prints the reference's computeParameters time (median of RUNS calls after
// one warm-up, in this process) and the log losses; the time of the whole
// cardtool process is farm-bench's (run_fit.sh).

import { execFileSync } from 'node:child_process'
import { mkdtempSync, readFileSync, writeFileSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { performance } from 'node:perf_hooks'
import { formItems, readLog } from './items.mjs'
import {
  computeParameters,
  FSRSBinding,
  FSRSBindingItem,
  FSRSBindingReview,
} from '@open-spaced-repetition/binding'

const [cardtool, fitbench, logPath, runsArg, trainOut] = process.argv.slice(2)
const runs = Number(runsArg ?? 5)
const DEFAULTS = [0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796,
  1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542]

const log = readLog(logPath)
const first = log[0].day
const last = log[log.length - 1].day
const cut = first + Math.floor(0.8 * (last - first + 1))

const toBinding = (items) =>
  items.map((i) => new FSRSBindingItem(i.reviews.map(([g, t]) => new FSRSBindingReview(g, t))))

const trainEntries = log.filter((e) => e.day < cut)
const train = toBinding(formItems(trainEntries))
const test = toBinding(formItems(log).filter((i) => i.day >= cut))

const folder = mkdtempSync(join(tmpdir(), 'fitbench-'))
const trainLog = trainOut ?? join(folder, 'train.tsv')
writeFileSync(trainLog, trainEntries.map((e) => e.line).join('\n') + '\n')

const options = { enableShortTerm: true, numRelearningSteps: 1 }
let reference = await computeParameters(train, options) // warm-up
const times = []
for (let i = 0; i < runs; ++i) {
  const start = performance.now()
  reference = await computeParameters(train, options)
  times.push(performance.now() - start)
}
times.sort((a, b) => a - b)

const ours = execFileSync(cardtool, ['lernplan', '--optimieren', trainLog], { encoding: 'utf8' })
  .split('\n')[0].split('\t').map(Number)

const weightFile = (name, w) => {
  const path = join(folder, name)
  writeFileSync(path, w.join('\t') + '\n')
  return path
}
const files = { defaults: weightFile('defaults', DEFAULTS), fsrs_rs: weightFile('fsrs_rs', reference), cardtool: weightFile('cardtool', ours) }
const plain = {}
for (const line of execFileSync(fitbench, ['evaluate', logPath, new Date(cut * 86400000).toISOString().slice(0, 10), ...Object.values(files)], { encoding: 'utf8' }).split('\n')) {
  const f = line.split('\t')
  const name = Object.keys(files).find((k) => files[k] === f[0])
  if (name) plain[name] = Number(f[2])
}

console.log(`log ${logPath}: ${log.length} reviews, ${last - first + 1} days; fit on ${trainEntries.length} reviews `
  + `(${train.length} items), judged on ${test.length} items`)
console.log(`fsrs-rs computeParameters: median ${times[Math.floor(times.length / 2)].toFixed(1)} ms `
  + `(min ${times[0].toFixed(1)}, max ${times[times.length - 1].toFixed(1)}, ${runs} calls)`)
for (const [name, w] of [['defaults', DEFAULTS], ['fsrs_rs', reference], ['cardtool', ours]]) {
  const e = new FSRSBinding(w).evaluate(test)
  console.log(`${name.padEnd(9)} held-out log loss (fsrs-rs evaluate) ${e.logLoss.toFixed(5)}  rmse(bins) ${e.rmseBins.toFixed(5)}`
    + `  plain log loss ${plain[name].toFixed(5)}`)
}
console.log(`ratio cardtool/fsrs-rs (fsrs-rs evaluate): ${(new FSRSBinding(ours).evaluate(test).logLoss / new FSRSBinding(reference).evaluate(test).logLoss).toFixed(4)}`)
console.log('fsrs_rs ' + reference.map((x) => x.toFixed(4)).join(' '))
console.log('cardtool ' + ours.map((x) => x.toFixed(4)).join(' '))

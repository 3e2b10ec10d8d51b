// The reference alone, as a process: reads a review log, forms its items and
// fits them with fsrs-rs's computeParameters (short-term formula on, as
// cardtool fits); prints the 21 parameters. For farm-bench's pairing with
// cardtool lernplan --optimieren.
//
//   node reference.mjs LOG

import { computeParameters, FSRSBindingItem, FSRSBindingReview } from '@open-spaced-repetition/binding'
import { formItems, readLog } from './items.mjs'

const items = formItems(readLog(process.argv[2])).map(
  (i) => new FSRSBindingItem(i.reviews.map(([g, t]) => new FSRSBindingReview(g, t))))
const w = await computeParameters(items, { enableShortTerm: true, numRelearningSteps: 1 })
console.log(w.map((x) => x.toFixed(4)).join('\t'))

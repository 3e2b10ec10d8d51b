// The review log (cardtool's --replay format) and the items fsrs-rs learns
// from, formed here in JavaScript by the reference's rules, so that the
// reference does not depend on cardtool's own forming.

import { readFileSync } from 'node:fs'

const dayOf = (text) => Math.round(Date.parse(text.slice(0, 10) + 'T00:00:00Z') / 86400000)

export function readLog(path) {
  return readFileSync(path, 'utf8').split('\n').filter((l) => l.trim() !== '').map((line) => {
    const [card, when, grade] = line.split('\t')
    return { card, day: dayOf(when), grade: Number(grade), line }
  })
}

// Per card in time order, whole days between the reviews, one item per
// review on a later day than the one before, in the order of the log.
export function formItems(entries) {
  const cards = new Map()
  const items = []
  for (const e of entries) {
    let c = cards.get(e.card)
    if (!c) cards.set(e.card, (c = { reviews: [], lastDay: 0 }))
    const deltaT = c.reviews.length === 0 ? 0 : e.day - c.lastDay
    c.reviews.push([e.grade, deltaT])
    c.lastDay = e.day
    if (c.reviews.length > 1 && deltaT > 0) items.push({ day: e.day, reviews: c.reviews.slice() })
  }
  return items
}

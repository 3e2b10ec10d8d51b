#pragma once
// The notes of a set, made in batches on a thread of their own while SQLite
// stores the ones before: each card's fields (from the exchange library),
// the sort field, the note id and the checksum. The two SHA-1 sums of each
// note cost about as much as SQLite's insert. A few batches at most are made
// ahead of the one taken; then the thread waits.

#include "apkg/CollectionSettings.h"

#include <QtGlobal>

#include <array>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace apkg {

// A batch of notes as SQLite takes them: the fields joined, the sort field,
// the note id and the checksum.
struct NoteBatch {
    struct Note {
        std::size_t flds, fldsSize; // in bytes
        std::size_t sort, sortSize;
        char guid[10];
        qint64 checksum;
    };
    std::string bytes;
    std::vector<Note> notes;
};

class NoteMaker {
public:
    static constexpr std::size_t BatchNotes = 512;
    static constexpr std::size_t MostAhead = 8; // batches made and not yet taken

    explicit NoteMaker(const CollectionInput& in);
    ~NoteMaker();
    NoteMaker(const NoteMaker&) = delete;
    NoteMaker& operator=(const NoteMaker&) = delete;

    // The next batch in the cards' order; nothing after the last. Throws
    // what the thread threw.
    std::unique_ptr<NoteBatch> next();

    // The collection's settings as JSON (conf, models, decks, dconf), with
    // the table's head, whose key lines are known once the notes are made.
    const std::array<std::string, 4>& settings();

private:
    void run();

    const CollectionInput& in_;
    const std::size_t batchCount_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // Under the lock:
    std::vector<std::unique_ptr<NoteBatch>> made_; // by batch, until taken
    std::size_t taken_ = 0;
    std::array<std::string, 4> settings_;
    bool done_ = false; // the settings are made
    bool stop_ = false;
    std::exception_ptr error_;
    std::thread thread_; // last: it starts once the rest is made
};

} // namespace apkg

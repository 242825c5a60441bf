// The text form of a save, byte for byte, and writing it to the saves folder.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/error.hpp"
#include "save/save.hpp"
#include "save/save_disk.hpp"

// Where the text goes. The writer's only failures are the output's.
class SaveOutput {
public:
    virtual void write(std::string_view bytes) = 0;

protected:
    ~SaveOutput() = default;
};

// The complete text of a save.
void serialize_save(const Save& save, SaveOutput& out);
std::string save_text(const Save& save);

// IEEE equality: false when either is NaN, true for 0 against -0.
constexpr bool floats_equal(float a, float b) {
    return a == b;
}

// The shortest digits that read back as the same f32, in positional notation
// (never an exponent); "nan", "inf", "-inf" and "-0.0" for the special values.
std::string format_f32(float value);

// A string literal with its escapes; bytes that are not valid UTF-8, and the
// invisible line and page separators, are written as \x escapes.
std::string format_string_literal(std::string_view bytes);

// The disk operations of one write, in order. A test hook sees each one just
// before it happens and may throw (a failing disk) or end the process (a crash).
enum class SaveWriteStep { create_temp, write_chunk, sync, replace };
using SaveWriteHook = std::function<void(SaveWriteStep)>;

// Writes the save to the file named by its playthrough_start in the saves
// folder beside the executable, creating the folder when it is missing. The
// text goes to a temporary file that is flushed to disk and then renamed over
// the save, so a failure or crash at any point leaves the previous save whole.
// A failed call throws a FileError, whose number tells the disk's reason.
void write_save_file(const std::filesystem::path& exe_dir, const Save& save, const SaveWriteHook& hook = {});
// The same through the given disk calls.
void write_save_file(SaveDisk& disk, const std::filesystem::path& exe_dir, const Save& save,
                     const SaveWriteHook& hook = {});

// The game frame's write of its World's save: the save's history becomes a
// copy of the World's running history, oldest first, and the save is written.
// A failure throws; the caller keeps the save marked for writing.
template <class HistoryRange>
void write_save_with_history(const std::filesystem::path& exe_dir, Save& save, const HistoryRange& history,
                             SaveDisk& disk = real_save_disk()) {
    save.dialogue_history.assign(std::begin(history), std::end(history));
    write_save_file(disk, exe_dir, save);
}

// A failed write must not end the playthrough: the game keeps its progress in
// memory and tries again, but no more often than this, so that a full or
// read-only disk does not cost a write attempt every frame.
using SaveClock = std::chrono::steady_clock;
inline constexpr std::chrono::seconds save_retry_wait{5};

// How the game frame's writes of one playthrough are going, kept between frames.
struct SaveWriteRetry {
    // When the last write failed; none while writes succeed.
    std::optional<SaveClock::time_point> failed_at;
    // The reason last printed, so that one reason is not printed twice in a row.
    std::string reason;
};

// Whether a write may be tried now: always, unless the last one failed less
// than save_retry_wait ago.
bool save_write_due(const SaveWriteRetry& retry, SaveClock::time_point now);

// A failed write: one warning line naming the file and the reason, unless
// that reason was the last one printed.
void note_save_write_failed(SaveWriteRetry& retry, const Save& save, const Error& error,
                            SaveClock::time_point now);

// A write that got through: after failures, one line saying the progress is
// on disk again.
void note_save_written(SaveWriteRetry& retry, const Save& save);

// The playthrough is left while its write still fails: one warning, whatever
// was printed before, that the progress made since the file was last written
// is lost.
void note_save_lost(const Save& save, const std::string& reason);

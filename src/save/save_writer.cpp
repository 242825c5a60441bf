/*
 * Turns a Save into text and puts it on disk in a way that spares the old file when a step fails.
 * serialize_save walks save_fields in order, skips what field_is_written rejects and hands the
 * pieces to a SaveOutput: a growing string, or FileOutput's buffer over a SaveDisk.
 * write_save_file fixes the order of the disk steps: folder, temporary file, text, flush, sync,
 * close, rename, folder sync, with TempFile cleaning up when one throws. The functions at the end
 * pace the retries through a SaveWriteRetry and report to standard error.
 */
#include "save/save_writer.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <type_traits>
#include <utility>

#include "core/error.hpp"
#include "save/file_error.hpp"
#include "save/saves_folder.hpp"

std::string format_f32(float value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    // Negative zero would leave the code below as "-0", so it gets its own spelling.
    if (value == 0.0f && std::signbit(value)) return "-0.0";

    // Scientific form gives the shortest round-trip digits and their exponent;
    // the fixed form would print every digit of the exact binary value.
    std::array<char, 64> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
    if (ec != std::errc()) panic("float formatting overflow");
    std::string_view sci(buf.data(), static_cast<std::size_t>(end - buf.data()));

    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    // Splits the text into bare digits and a power of ten: 1.5 arrives as "1.5e+00" and gives the
    // digits "15" and exponent 0.
    const std::size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos)) {
        if (c != '.') digits += c;
    }
    int exponent = 0;
    std::string_view exp_text = sci.substr(e_pos + 1);
    // from_chars accepts a minus sign but not a plus, and would leave the exponent at 0 for "+02".
    if (exp_text.front() == '+') exp_text.remove_prefix(1);
    std::from_chars(exp_text.data(), exp_text.data() + exp_text.size(), exponent);

    // Digits before the decimal point.
    const int point = exponent + 1;
    const int count = static_cast<int>(digits.size());
    // The number is whole, so zeros fill up to the point: 100 is "1e+02", with one digit and point
    // 3, and two zeros are added.
    if (point >= count) {
        out += digits;
        out.append(static_cast<std::size_t>(point - count), '0');
    } else if (point <= 0) {
        // The value is below 1: 0.05 is "5e-02", so point is -1 and one zero goes between "0." and
        // the 5.
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        // The point falls inside the digits: "15" with point 1 becomes "1.5".
        out.append(digits, 0, static_cast<std::size_t>(point));
        out += '.';
        out.append(digits, static_cast<std::size_t>(point));
    }
    return out;
}

namespace {

void append_hex_escape(std::string& out, unsigned char byte) {
    static constexpr char hex[] = "0123456789abcdef";
    out += "\\x";
    out += hex[byte >> 4];
    out += hex[byte & 0xf];
}

bool is_continuation(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}

// Length of the valid, shortest-form UTF-8 sequence starting at i (a scalar
// value up to U+10FFFF, no surrogates), or 0 when the byte starts none.
std::size_t utf8_sequence_length(std::string_view s, std::size_t i, char32_t& code_point) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = at(i);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xbf;  // range of the first continuation byte
    // Leads 0xc0 and 0xc1 are left out because they could only spell ASCII in two bytes.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        // After 0xe0 a lower second byte would encode a value below U+0800, which fits in two
        // bytes.
        if (lead == 0xe0) low = 0xa0;
        // After 0xed a higher second byte would land in the surrogates, from U+D800 on.
        if (lead == 0xed) high = 0x9f;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        // The same two limits for four bytes: nothing below U+10000, and after 0xf4 nothing above
        // U+10FFFF.
        if (lead == 0xf0) low = 0x90;
        if (lead == 0xf4) high = 0x8f;
    } else {
        return 0;
    }
    // Must come before the reads below, which would otherwise run past the end of a text cut off
    // inside a character.
    if (i + length > s.size()) return 0;
    if (at(i + 1) < low || at(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k) {
        if (!is_continuation(at(i + k))) return 0;
    }
    // The shift leaves the lead's payload bits: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4. For e2
    // 80 a8 the lead gives 2, and two rounds of six bits make 0x2028.
    code_point = lead & (0x7f >> length);
    for (std::size_t k = 1; k < length; ++k) code_point = (code_point << 6) | (at(i + k) & 0x3f);
    return length;
}

}  // namespace

std::string format_string_literal(std::string_view bytes) {
    std::string out = "\"";
    for (std::size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            switch (byte) {
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                default:
                    if (byte < 0x20 || byte == 0x7f) {
                        append_hex_escape(out, byte);
                    } else {
                        out += static_cast<char>(byte);
                    }
            }
            ++i;
            continue;
        }
        char32_t code_point = 0;
        const std::size_t length = utf8_sequence_length(bytes, i, code_point);
        if (length == 0) {
            // Only this one byte is escaped and the scan resumes at the next, so a broken sequence
            // never swallows a valid character after it.
            append_hex_escape(out, byte);
            ++i;
            continue;
        }
        // Characters that editors show as nothing or as a line break are
        // spelled out so the file's lines stay what they look like.
        const bool invisible =
            code_point == 0x85 || code_point == 0x2028 || code_point == 0x2029 || code_point == 0xfeff;
        // An invisible character is escaped byte by byte, so U+2028 becomes \xe2\x80\xa8 and its
        // bytes are unchanged when the escapes are read.
        for (std::size_t k = 0; k < length; ++k) {
            if (invisible) {
                append_hex_escape(out, static_cast<unsigned char>(bytes[i + k]));
            } else {
                out += bytes[i + k];
            }
        }
        i += length;
    }
    out += '"';
    return out;
}

namespace {

struct StringOutput final : SaveOutput {
    std::string text;
    void write(std::string_view bytes) override { text += bytes; }
};

void write_history_entry(const HistoryEntry& entry, SaveOutput& out) {
    out.write(".{ .name = ");
    out.write(format_string_literal(entry.name));
    out.write(", .text = ");
    out.write(format_string_literal(entry.text));
    out.write(" }");
}

// One to two elements stay on one line, more are wrapped one a line.
void write_dialogue_history(const std::vector<HistoryEntry>& history, SaveOutput& out) {
    // The spacing differs by count: a single entry sits tight against the outer braces, two have a
    // space inside them, and longer lists indent each entry by eight spaces and end it with a
    // comma.
    switch (history.size()) {
        case 0: out.write(".{}"); return;
        case 1:
            out.write(".{");
            write_history_entry(history[0], out);
            out.write("}");
            return;
        case 2:
            out.write(".{ ");
            write_history_entry(history[0], out);
            out.write(", ");
            write_history_entry(history[1], out);
            out.write(" }");
            return;
        default:
            out.write(".{\n");
            for (const HistoryEntry& entry : history) {
                out.write("        ");
                write_history_entry(entry, out);
                out.write(",\n");
            }
            out.write("    }");
    }
}

// Fields equal to their defaults are left out; the required ones and the
// history are always written.
bool field_is_written(const Save& save, const SaveMember& member) {
    return std::visit(
        [&](auto pointer) -> bool {
            using T = std::remove_cvref_t<decltype(save.*pointer)>;
            if constexpr (std::is_same_v<T, bool>) {
                return save.*pointer;
            } else if constexpr (std::is_same_v<T, std::uint8_t>) {
                // This 3 and the 1.0f below repeat the defaults in Save and must change with them,
                // or an omitted value would read back as a different one. The choice goes by type,
                // so a second field of either type would share its default.
                return save.*pointer != 3;
            } else if constexpr (std::is_same_v<T, float>) {
                // NaN compares unequal to 1, so it is written rather than silently dropped.
                return !floats_equal(save.*pointer, 1.0f);
            } else {
                return true;
            }
        },
        member);
}

void write_field_value(const Save& save, const SaveMember& member, SaveOutput& out) {
    std::visit(
        [&](auto pointer) {
            const auto& value = save.*pointer;
            using T = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                out.write(value ? "true" : "false");
            } else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint8_t>) {
                // to_string promotes the 8-bit value to int, so 3 is written as the digit and not
                // as a character.
                out.write(std::to_string(value));
            } else if constexpr (std::is_same_v<T, float>) {
                out.write(format_f32(value));
            } else if constexpr (std::is_same_v<T, std::string>) {
                out.write(format_string_literal(value));
            } else {
                write_dialogue_history(value, out);
            }
        },
        member);
}

}  // namespace

void serialize_save(const Save& save, SaveOutput& out) {
    // A save always has at least four fields, so its record is always wrapped.
    out.write(".{\n");
    // The table's order is the order in the file, so moving an entry there changes the text of
    // every save.
    for (const SaveField& field : save_fields) {
        if (!field_is_written(save, field.member)) continue;
        out.write("    .");
        out.write(field.name);
        out.write(" = ");
        write_field_value(save, field.member, out);
        out.write(",\n");
    }
    out.write("}");
}

std::string save_text(const Save& save) {
    StringOutput out;
    serialize_save(save, out);
    // A member of a local is not moved on return by itself; without std::move the whole text would
    // be copied.
    return std::move(out.text);
}

namespace {

void run_hook(const SaveWriteHook& hook, SaveWriteStep step) {
    if (hook) hook(step);
}

// A file written through a 4,096-byte buffer.
class FileOutput final : public SaveOutput {
public:
    // The disk and the hook are held by reference and must outlive this object; the descriptor is
    // borrowed and is closed elsewhere.
    FileOutput(SaveDisk& disk, int fd, const SaveWriteHook& hook) : disk_(disk), fd_(fd), hook_(hook) {}

    void write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const std::size_t n = std::min(bytes.size(), buffer_.size() - used_);
            std::memcpy(buffer_.data() + used_, bytes.data(), n);
            used_ += n;
            bytes.remove_prefix(n);
            // Flushing as soon as the buffer fills leaves room at the start of each round, so n is
            // never 0 and the loop ends. From an empty buffer, 10,000 bytes cause two flushes and
            // leave 1,808 waiting.
            if (used_ == buffer_.size()) flush();
        }
    }

    // No destructor does this, so the caller must flush after the last write or lose the final
    // part block.
    void flush() {
        if (used_ == 0) return;
        // Called once for each buffer, however many partial writes the disk needs to take it.
        run_hook(hook_, SaveWriteStep::write_chunk);
        std::size_t done = 0;
        while (done < used_) {
            std::size_t taken = 0;
            const int error_number =
                disk_.write(fd_, std::string_view(buffer_.data() + done, used_ - done), taken);
            // An interrupted call is repeated with the same remaining bytes. A call that reports
            // success but takes nothing is treated as a failure below, since repeating it could
            // loop forever.
            if (error_number == EINTR) continue;
            // Whatever the disk's reason, a refused write is WriteFailed; the
            // reason stays with it for the warning.
            if (error_number != 0 || taken == 0) throw FileError("WriteFailed", error_number);
            done += taken;
        }
        used_ = 0;
    }

private:
    SaveDisk& disk_;
    int fd_;
    const SaveWriteHook& hook_;
    std::array<char, 4096> buffer_{};
    std::size_t used_ = 0;
};

// Closes the temporary file and removes it unless the write got through.
struct TempFile {
    SaveDisk& disk;
    std::filesystem::path path;
    int fd = -1;
    bool keep = false;

    ~TempFile() {
        // An fd of -1 means never opened or already closed. Errors here are ignored, because this
        // also runs while an exception is on its way out.
        if (fd >= 0) disk.close(fd);
        if (!keep) disk.remove(path);
    }
};

}  // namespace

void write_save_file(const std::filesystem::path& exe_dir, const Save& save, const SaveWriteHook& hook) {
    write_save_file(real_save_disk(), exe_dir, save, hook);
}

void write_save_file(SaveDisk& disk, const std::filesystem::path& exe_dir, const Save& save,
                     const SaveWriteHook& hook) {
    const std::filesystem::path dir = saves_dir_path(exe_dir);
    if (const int error_number = disk.make_folders(dir)) throw file_error(error_number);

    const std::string name = save_file_name(save.playthrough_start);
    const std::filesystem::path final_path = dir / name;

    // The hook runs before temp exists, so if it throws there is nothing to clean up.
    run_hook(hook, SaveWriteStep::create_temp);
    TempFile temp{disk, dir / save_temp_file_name(name)};
    // A temporary left by a crash is replaced, never written through: were it
    // a link, truncating it would empty whatever it points at.
    disk.remove(temp.path);
    // The result of the removal above can be ignored: a leftover still in place makes this
    // exclusive create fail.
    if (const int error_number = disk.create(temp.path, temp.fd)) {
        temp.fd = -1;
        temp.keep = true;  // nothing was created, and another file of that name is not ours
        throw file_error(error_number);
    }

    FileOutput out(disk, temp.fd, hook);
    serialize_save(save, out);
    // Sends the last part block, which must reach the file before the sync.
    out.flush();

    run_hook(hook, SaveWriteStep::sync);
    // Syncing before the rename matters: otherwise a power cut could leave the save's name on a
    // file whose contents never reached the disk.
    if (const int error_number = disk.sync(temp.fd)) throw FileError("WriteFailed", error_number);
    // The descriptor is taken out of temp first, so a failed close is not repeated by the
    // destructor on a number that may already be in use again.
    const int fd = std::exchange(temp.fd, -1);
    if (const int error_number = disk.close(fd)) throw FileError("WriteFailed", error_number);

    run_hook(hook, SaveWriteStep::replace);
    // Both paths are in the same folder, so the rename stays within one file system, as rename
    // requires.
    if (const int error_number = disk.rename(temp.path, final_path)) throw file_error(error_number);
    // The temporary name is gone now, so the destructor has nothing to remove.
    temp.keep = true;
    disk.sync_folder(dir);
}

bool save_write_due(const SaveWriteRetry& retry, SaveClock::time_point now) {
    // A wait of exactly save_retry_wait is already long enough.
    return !retry.failed_at || now - *retry.failed_at >= save_retry_wait;
}

void note_save_write_failed(SaveWriteRetry& retry, const Save& save, const Error& error,
                            SaveClock::time_point now) {
    // Set before the early return below, so a failure that prints nothing still restarts the wait.
    retry.failed_at = now;
    std::string reason = error_reason(error);
    // Only the last printed reason is compared: a full disk, then a denied permission, then a full
    // disk again gives three warnings.
    if (reason == retry.reason) return;
    std::fprintf(stderr,
                 "warning: could not write saves/%s: %s; progress is kept in memory and the write is tried "
                 "again in %d seconds\n",
                 save_file_name(save.playthrough_start).c_str(), reason.c_str(),
                 static_cast<int>(save_retry_wait.count()));
    retry.reason = std::move(reason);
}

void note_save_written(SaveWriteRetry& retry, const Save& save) {
    // Ordinary successes leave here and print nothing.
    if (!retry.failed_at) return;
    std::fprintf(stderr, "note: wrote saves/%s again; all progress is saved\n",
                 save_file_name(save.playthrough_start).c_str());
    // Clearing the reason too lets the next run of failures print its first warning, even for the
    // same cause.
    retry = SaveWriteRetry{};
}

void note_save_lost(const Save& save, const std::string& reason) {
    // Changes no retry state, so each call prints a line.
    std::fprintf(stderr,
                 "warning: could not write saves/%s on leaving the game: %s; the progress made since the file "
                 "was last written is lost\n",
                 save_file_name(save.playthrough_start).c_str(), reason.c_str());
}

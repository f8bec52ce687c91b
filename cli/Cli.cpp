// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include "cli/Assignments.h"
#include "cli/HistoryCommands.h"
#include "cli/PartyCommands.h"
#include "cli/SaveNamed.h"
#include "cli/Show.h"
#include "platform/Translations.h"
#include "snapshot/Process.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <algorithm>

namespace tavrel::cli {

namespace {

// This help text holds two placeholders: %1 is filled by maximaText() and %2 by
// SaveHistory::kKept, in that order, in parse. It is marked for translation in the "Cli" context
// and translated only where it is printed, so editing the text means keeping those arg calls
// matched to it.
const char* const kUsage = QT_TRANSLATE_NOOP(
    "Cli",
    "Usage:\n"
    "  tavrel-cli show [--json] SNAPSHOT\n"
    "      Prints the party's forty values as SNAPSHOT stores them, a slot a line, or as\n"
    "      JSON. A value above its field's maximum is marked (\"*\" in the table, in\n"
    "      \"over_maximum\" in JSON): the editor shows and saves it lowered to the maximum.\n"
    "  tavrel-cli set [--as-typed] SNAPSHOT NAME=VALUE...\n"
    "  tavrel-cli set [--as-typed] --json FILE|- SNAPSHOT\n"
    "      Sets the named fields (p1LVL ... p4BHP), or those in a JSON document of the\n"
    "      shape show --json prints (- reads it from standard input), and saves them into\n"
    "      SNAPSHOT in place. Only those fields' bytes are written.\n"
    "      Each VALUE must be a whole number from 0 to the field's maximum (%1).\n"
    "      With --as-typed, a value is read as typing it into the editor's field\n"
    "      would read it, and lowered or raised into range; a value whose number is only\n"
    "      its beginning (1,000, 12abc) is refused, as the editor's Save refuses it. If\n"
    "      any value cannot be saved, nothing is written. An archive is never written.\n"
    "  tavrel-cli history [--json] SNAPSHOT\n"
    "      Lists the saves that changed SNAPSHOT's values, newest first, each with its\n"
    "      number (counted from the snapshot's first save; it never changes): when, and\n"
    "      each field's value before and after. The last %2 are kept.\n"
    "  tavrel-cli revert [--force] SNAPSHOT [N]\n"
    "      Puts back the values from before save N of the history (the last save by\n"
    "      default), as a save of its own. A value changed since that save is left as\n"
    "      it is and named (exit 3 when nothing is left to put back); --force puts it\n"
    "      back too, if the file is still the one that save wrote.\n");

// This part ends mid-sentence with "KEY one of". parse prints fieldsLegend() straight after it, so
// the legend's lines finish that sentence.
const char* const kChoresUsage = QT_TRANSLATE_NOOP(
    "Cli", "  tavrel-cli diff [--json] SNAPSHOT_A SNAPSHOT_B\n"
           "      Lists every field whose value differs between the two snapshots: its caption,\n"
           "      its name, A's value and B's. Exit 0 when the party is the same, 1 when it\n"
           "      differs, 2 on an error, as diff and cmp do.\n"
           "  tavrel-cli copy FROM TO --slot N[:M]...\n"
           "      Copies slot N's ten values of FROM into slot M (N if not given) of TO, in one\n"
           "      save as set makes. FROM may be TO. A value stored above its field's maximum\n"
           "      is copied lowered to it.\n"
           "  tavrel-cli heal SNAPSHOT [--slot N]...\n"
           "      Fills current HP and MP up to their maxima and HP in battle up to the maximum\n"
           "      HP, of the slots given (every slot if none), in one save as set makes.\n"
           "\n"
           "Fields: pSKEY, S the slot (1 to 4) and KEY one of\n");

// This part is printed last, after the legend and a blank line, and no arg is applied to it. A
// %-placeholder added here would be printed literally.
const char* const kOptionsUsage = QT_TRANSLATE_NOOP(
    "Cli", "Options:\n"
           "  --verbose       with set, copy, heal and revert: tell each value written\n"
           "  -h, --help      show this text\n"
           "  -v, --version   show the version\n"
           "  --              ends the options: a SNAPSHOT named -x.zst comes after it\n"
           "\n"
           "Examples:\n"
           "  tavrel-cli show --json party.zst\n"
           "  tavrel-cli set party.zst p2LVL=42 p3CurHP=300\n"
           "  tavrel-cli show --json a.zst | tavrel-cli set --json - b.zst\n"
           "  tavrel-cli history party.zst && tavrel-cli revert party.zst 2\n"
           "  tavrel-cli diff game.zst game.zs1\n"
           "  tavrel-cli copy game.zs1 game.zst --slot 2 --slot 3:4\n"
           "  tavrel-cli heal game.zst --slot 1\n"
           "\n"
           "Exit status: 0 done, 2 bad usage or JSON, 3 a value that cannot be saved (or, for\n"
           "revert, nothing to put back), 4 a file error or output that could not be written;\n"
           "diff as said above.\n");

// Each key with the words the editor's captions use for it: "ATK  Strength".
QString fieldsLegend() {
    QString legend;
    for (const FieldSpec& field : partyFields()) {
        if (field.slot == 1) {
            // arg(keyName, -6) pads the key on the right to six characters, so the words form a
            // column: "ATK" becomes "ATK   " and is then followed by a space and its words. Only
            // slot 1's fields are listed, because the help's pSKEY stands for the same key in any
            // slot.
            legend += QStringLiteral("      %1 %2\n").arg(field.keyName(), -6).arg(field.words());
        }
    }
    return legend;
}

// The fields' distinct maxima, smallest first, as the help names them: "A, B or C".
QString maximaText() {
    QList<int> maxima;
    for (const FieldSpec& field : partyFields()) {
        // A maximum already in the list is skipped. For example, with fields whose maxima are 100,
        // 10, 100 and 50, the sort leaves 10, 50, 100, which prints as "10, 50 or 100".
        if (!maxima.contains(field.maximum)) {
            maxima << field.maximum;
        }
    }
    std::sort(maxima.begin(), maxima.end());
    QStringList texts;
    for (const int maximum : maxima) {
        texts << QString::number(maximum);
    }
    // takeLast needs at least one field in the table. With a single distinct maximum, texts is
    // left empty and the number is returned alone, with no "or".
    const QString last = texts.takeLast();
    return texts.isEmpty() ? last
                           : CliText::tr("%1 or %2").arg(texts.join(QStringLiteral(", ")), last);
}

// What the program was asked: its options and its words after them.
struct Request {
    bool json = false;
    bool asTyped = false;
    bool force = false;
    bool verbose = false;
    // words holds the positional arguments with the command first. Each handler therefore counts
    // the command among its words: "show f.zst" is two words.
    QStringList words;
    QStringList slotTexts; // each --slot's value
};

// Returns a Request, or a QString. A non-empty QString is the parser's error. An empty one means
// help or the version has already been written to out and nothing else should run. "tavrel-cli" is
// put in front because QCommandLineParser::parse takes the first element as the program's name.
std::variant<Request, QString> parse(const QStringList& arguments, QTextStream& out) {
    QCommandLineParser parser;
    const QCommandLineOption json(QStringLiteral("json"));
    const QCommandLineOption asTyped(QStringLiteral("as-typed"));
    const QCommandLineOption force(QStringLiteral("force"));
    const QCommandLineOption verbose(QStringLiteral("verbose"));
    // slot is the only option that takes a value. It may be given more than once, and values(slot)
    // returns every value in the order given.
    const QCommandLineOption slot(QStringLiteral("slot"), QString(), QStringLiteral("N"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOptions({json, asTyped, force, verbose, slot, help, version});
    if (!parser.parse(QStringList{QStringLiteral("tavrel-cli")} + arguments)) {
        return parser.errorText();
    }
    // Help is checked before the version and before any command, so "--help" with anything else
    // still only prints the help. An unknown option has already failed in parse above.
    if (parser.isSet(help)) {
        out << CliText::tr(kUsage).arg(maximaText()).arg(SaveHistory::kKept)
            << CliText::tr(kChoresUsage) << fieldsLegend() << '\n'
            << CliText::tr(kOptionsUsage);
        return QString();
    }
    if (parser.isSet(version)) {
        // TAVREL_VERSION must expand to a string literal, since it is joined to the literals
        // beside it at compile time.
        out << "tavrel-cli " TAVREL_VERSION "\n";
        return QString();
    }
    // These values are bound by position to the struct's fields (json, asTyped, force, verbose,
    // words, slotTexts). Reordering those fields would swap flags without any error.
    return Request{parser.isSet(json),    parser.isSet(asTyped),        parser.isSet(force),
                   parser.isSet(verbose), parser.positionalArguments(), parser.values(slot)};
}

int show(const Request& request, QTextStream& out, QTextStream& err, FileAccess& files) {
    // Each command refuses options it has no use for rather than ignoring them, so "show --force
    // f.zst" is bad usage.
    if (request.words.size() != 2 || request.asTyped || request.force || request.verbose ||
        !request.slotTexts.isEmpty()) {
        return usage(err, CliText::tr("show takes one snapshot, and --json at most"));
    }
    const QString& fileName = request.words[1];
    if (fileName.isEmpty()) {
        return usage(err, CliText::tr("the snapshot's name is empty"));
    }
    NoScreenPointer pointer;
    StoredTexts stored;
    // The values are loaded as stored texts, and a failed load is reported through failure() with
    // the Status's own error.
    if (Status load = makeProcess(files, pointer, err).LoadSnapshot(stored, fileName);
        load.failed()) {
        return failure(err, CliText::tr("The snapshot could not be loaded."), load.error());
    }
    request.json ? printJson(stored, out) : printTable(stored, out);
    return finish(out, err);
}

// A document of forty values is small; anything near this size is not one.
constexpr qint64 kMebibyte = qint64(1024) * 1024;
// 16 MiB is 16,777,216 bytes. The same bound limits a JSON file read through readWhole and the
// JSON read from standard input.
constexpr qint64 kLargestDocument = 16 * kMebibyte;

// A whole file, through the same file access as the snapshots.
Result<QByteArray> readWhole(FileAccess& files, const QString& name) {
    // The JSON file goes through the same FileAccess as the snapshots, so a FileAccess given to
    // run sees this read too.
    const auto file = OpenFile::open(files, name, OpenMode::Read);
    if (!file.ok()) {
        return file.error();
    }
    return file.value().readAll(kLargestDocument, CliText::tr("the file is too large"));
}

std::variant<Assignments, Refusal> readAssignments(const Request& request, FileAccess& files,
                                                   QIODevice* in) {
    if (!request.json) {
        // Without --json, words[0] is "set", words[1] is the snapshot, and the NAME=VALUE texts
        // follow from words[2] on.
        return fromArguments(request.words.mid(2));
    }
    // With --json, words[1] is the JSON source and words[2] the snapshot, matching the shape set
    // checks.
    const QString& source = request.words[1];
    if (source == QLatin1String("-")) {
        if (in == nullptr) {
            return Refusal{false, CliText::tr("cannot read the JSON from standard input")};
        }
        // Bounded as a file is: a stream that never ends must not fill the memory.
        QByteArray document;
        // Each read asks for at most the bytes that would take the document one past the bound.
        // With exactly 16 MiB read, the next read asks for 1 byte: any byte pushes the size over
        // the bound and ends the loop with a refusal, while an end of stream there accepts exactly
        // 16 MiB.
        while (document.size() <= kLargestDocument) {
            const QByteArray chunk = in->read(kLargestDocument + 1 - document.size());
            if (chunk.isEmpty()) {
                break; // the end of the stream, or it cannot be read
            }
            document += chunk;
        }
        if (document.size() > kLargestDocument) {
            return Refusal{false, CliText::tr("standard input holds more than %1 MiB, far more "
                                              "than a document of the party's values")
                                      .arg(kLargestDocument / kMebibyte)};
        }
        return fromJson(document);
    }
    const auto document = readWhole(files, source);
    // A JSON file that cannot be read is refused as bad usage (badValue false), not as a value
    // error. The message names the source and the read's error text.
    if (!document.ok()) {
        return Refusal{false, CliText::tr("cannot read the JSON from \"%1\": %2")
                                  .arg(source, document.error().text())};
    }
    return fromJson(document.value());
}

int set(const Request& request, QTextStream& out, QTextStream& err, FileAccess& files,
        QIODevice* in) {
    // With --json, set needs exactly three words: set, the source and the snapshot. Without it,
    // set needs at least three: set, the snapshot and one NAME=VALUE. --force and --slot are
    // refused here, while --verbose and --as-typed are accepted.
    const bool shape = (request.json ? request.words.size() == 3 : request.words.size() >= 3) &&
                       !request.force && request.slotTexts.isEmpty();
    if (!shape) {
        return usage(err, request.json ? CliText::tr("set --json takes a JSON file (or -) and a "
                                                     "snapshot")
                                       : CliText::tr("set takes a snapshot and at least one "
                                                     "NAME=VALUE"));
    }
    const QString& fileName = request.words[request.json ? 2 : 1];
    if (fileName.isEmpty()) {
        return usage(err, CliText::tr("the snapshot's name is empty"));
    }
    // The snapshot's name is checked before any assignment is read, so an empty name leaves
    // standard input unread.
    const auto read = readAssignments(request, files, in);
    if (const auto* refusal = std::get_if<Refusal>(&read)) {
        return refused(err, *refusal);
    }
    const Assignments& assignments = std::get<Assignments>(read);
    // Strict values are checked before saveNamed is called, so a refusal returns before anything
    // is saved. With --as-typed this check, which also refuses a field given twice, is skipped.
    if (!request.asTyped) {
        if (const auto refusal = checkStrict(assignments)) {
            return refused(err, *refusal);
        }
    }
    // Kept in range as typing it would; a strict value is in range already.
    return saveNamed(
        fileName,
        [&](const StoredValues&) {
            // The stored values passed to the lambda are not used. It yields one NamedText per
            // assignment in the order given, and under --as-typed a field named twice appears
            // twice.
            std::vector<NamedText> texts;
            texts.reserve(assignments.size());
            for (const Assignment& assignment : assignments) {
                texts.push_back({assignment.field, assignment.text});
            }
            return texts;
        },
        {request.verbose, out, err}, files);
}

int revert(const Request& request, QTextStream& out, QTextStream& err, FileAccess& files) {
    const qsizetype count = request.words.size();
    // Two words is "revert SNAPSHOT"; three adds the save's number N.
    if (count < 2 || count > 3 || request.asTyped || request.json || !request.slotTexts.isEmpty()) {
        return usage(err, CliText::tr("revert takes a snapshot and a save's number at most, "
                                      "and --force"));
    }
    bool ok = true;
    // 0 stands for the last save and comes only from leaving N out. An explicit "0", a negative
    // number or a non-number fails the check below, so "revert f.zst 0" is bad usage.
    const int number = count == 3 ? request.words[2].toInt(&ok) : 0; // 0: the last
    if (!ok || (count == 3 && number < 1)) {
        return usage(
            err,
            CliText::tr("\"%1\" is not the number of a save in the history").arg(request.words[2]));
    }
    // The cli:: prefix reaches tavrel::cli's revert, which takes the file name, instead of this
    // overload that takes a Request.
    return cli::revert(request.words[1], number, request.force, request.verbose, out, err, files);
}

// A --slot's value: "N", or "N:M" where a slot goes into another; slots 1 to 4.
std::optional<SlotCopy> slotOf(const QString& text, bool pair) {
    // Both patterns are anchored, so "12", "5" and "1:" fail. With pair, "3:4" gives from 3 and to
    // 4, and "2" gives from 2 and to 2.
    static const QRegularExpression single(QRegularExpression::anchoredPattern("([1-4])"));
    static const QRegularExpression both(
        QRegularExpression::anchoredPattern("([1-4])(?::([1-4]))?"));
    const QRegularExpressionMatch match = (pair ? both : single).match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int from = match.captured(1).toInt();
    return SlotCopy{from, match.captured(2).isEmpty() ? from : match.captured(2).toInt()};
}

// Every --slot's value, each slot written at most once; an empty message when all are good.
QString readSlots(const QStringList& texts, bool pair, std::vector<SlotCopy>& chosen) {
    // Only destinations are recorded. For copy, "--slot 1:2 --slot 3:2" is refused because slot 2
    // is written twice, while "--slot 1:2 --slot 1:3" passes, since a source may repeat. For heal,
    // from equals to, so any repeated slot is refused.
    std::vector<int> written;
    for (const QString& text : texts) {
        const auto slot = slotOf(text, pair);
        if (!slot) {
            return pair ? CliText::tr("--slot takes N or N:M, slots from 1 to 4, not \"%1\"")
                              .arg(text)
                        : CliText::tr("--slot takes a slot from 1 to 4, not \"%1\"").arg(text);
        }
        if (std::find(written.begin(), written.end(), slot->to) != written.end()) {
            return CliText::tr("slot %1 is given twice").arg(slot->to);
        }
        written.push_back(slot->to);
        chosen.push_back(*slot);
    }
    // An empty message means success, and chosen keeps the slots in the order they were given.
    return {};
}

int diff(const Request& request, QTextStream& out, QTextStream& err, FileAccess& files) {
    if (request.words.size() != 3 || request.asTyped || request.force || request.verbose ||
        !request.slotTexts.isEmpty()) {
        // usage() prints the message, but its status is discarded. Instead diff returns
        // DiffTrouble, its status for any error, because diff uses 1 to mean the snapshots differ.
        usage(err, CliText::tr("diff takes two snapshots, and --json at most"));
        return DiffTrouble;
    }
    return cli::diff(request.words[1], request.words[2], request.json, out, err, files);
}

int copy(const Request& request, QTextStream& out, QTextStream& err, FileAccess& files) {
    // copy takes exactly FROM and TO, plus at least one --slot. --verbose is accepted.
    if (request.words.size() != 3 || request.asTyped || request.force || request.json ||
        request.slotTexts.isEmpty()) {
        return usage(err, CliText::tr("copy takes the snapshot to copy from, the one to copy "
                                      "into, and at least one --slot"));
    }
    std::vector<SlotCopy> chosen;
    if (const QString problem = readSlots(request.slotTexts, true, chosen); !problem.isEmpty()) {
        return usage(err, problem);
    }
    return cli::copy(request.words[1], request.words[2], chosen, {request.verbose, out, err},
                     files);
}

int heal(const Request& request, QTextStream& out, QTextStream& err, FileAccess& files) {
    // An absent --slot is not refused here. chosen and healed stay empty, and the help says every
    // slot is then healed.
    if (request.words.size() != 2 || request.asTyped || request.force || request.json) {
        return usage(err, CliText::tr("heal takes one snapshot, and --slot"));
    }
    std::vector<SlotCopy> chosen;
    if (const QString problem = readSlots(request.slotTexts, false, chosen); !problem.isEmpty()) {
        return usage(err, problem);
    }
    std::vector<int> healed;
    healed.reserve(chosen.size());
    // Only the destination is passed on; with pair false, slotOf sets from and to to the same
    // slot.
    for (const SlotCopy& slot : chosen) {
        healed.push_back(slot.to);
    }
    return cli::heal(request.words[1], healed, {request.verbose, out, err}, files);
}

} // namespace

// in may be null. In that case set --json - is refused in readAssignments, and every other command
// works as usual.
int run(const QStringList& arguments, QTextStream& out, QTextStream& err, FileAccess& files,
        QIODevice* in) {
    const auto parsed = parse(arguments, out);
    if (const auto* problem = std::get_if<QString>(&parsed)) {
        // An empty message means help or the version was printed, so the status comes from finish.
        // Any other message is a parser error, reported through usage.
        return problem->isEmpty() ? finish(out, err) : usage(err, *problem);
    }
    const Request& request = std::get<Request>(parsed);
    // value(0) yields an empty string when no words were given, which is reported below as "no
    // command given".
    const QString command = request.words.value(0);
    if (command == QLatin1String("show")) {
        return show(request, out, err, files);
    }
    if (command == QLatin1String("set")) {
        return set(request, out, err, files, in);
    }
    if (command == QLatin1String("history")) {
        // history does its shape check inline: exactly the command and one snapshot, with --json
        // the only option it accepts.
        if (request.words.size() != 2 || request.asTyped || request.force || request.verbose ||
            !request.slotTexts.isEmpty()) {
            return usage(err, CliText::tr("history takes one snapshot, and --json at most"));
        }
        return history(request.words[1], request.json, out, err, files);
    }
    if (command == QLatin1String("revert")) {
        return revert(request, out, err, files);
    }
    if (command == QLatin1String("diff")) {
        return diff(request, out, err, files);
    }
    if (command == QLatin1String("copy")) {
        return copy(request, out, err, files);
    }
    if (command == QLatin1String("heal")) {
        return heal(request, out, err, files);
    }
    return usage(err, command.isEmpty() ? CliText::tr("no command given")
                                        : CliText::tr("unknown command \"%1\"").arg(command));
}

} // namespace tavrel::cli

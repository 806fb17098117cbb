// Profiles that carry a number in all three of their parts, so a mix-up shows: the name holds
// "T<n>" as a word, the record holds n in stage 1's colour and in the pad's first colour
// (0xa5, n / 256, n % 256), and the labels are "T<n>.1" .. "T<n>.7". A data folder is checked
// line by line: name, record and labels carry the same number or none, the list and the files
// agree, and a name once seen with its numbered record keeps it.
#pragma once

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <map>

#include "platform/fs/PosixFileSystem.h"
#include "platform/ini/PrivateProfile.h"
#include "profile/FactoryDefaults.h"
#include "profile/RecordFile.h"

namespace brevak::e2e {

// First byte of a tagged colour. A colour that starts with any other byte reads as tag 0, which
// means no number.
inline constexpr uint8_t kTagMark = 0xa5;

// The tag travels in two bytes: 300 becomes {0xa5, 1, 44} and reads back as 1 * 256 + 44. Tags
// must stay within 1..65535, since 0 means "none" and higher bits are cut off.
inline SettingsRecord TaggedRecord(int tag)
{
    SettingsRecord r{};
    ApplyFactoryDefaults(r);
    const uint8_t colour[3] = {kTagMark, static_cast<uint8_t>(tag >> 8),
                               static_cast<uint8_t>(tag & 0xff)};
    std::copy(colour, colour + 3, r.dpiColor[0]);
    std::copy(colour, colour + 3, r.padColor[0]);
    return r;
}

// `item` must be a single digit, because ReadLabels cuts a fixed three characters ("T" and ".7")
// to get the number back.
inline QString TaggedLabel(int tag, int item)
{
    return QStringLiteral("T%1.%2").arg(tag).arg(item);
}

// Writes T<tag>.bin and T<tag>.ini into `folder` (an exported pair, as Save writes it); the
// path of the record file.
inline QString WriteTaggedPair(const QString& folder, int tag)
{
    const QString base = QDir(folder).filePath(QStringLiteral("T%1").arg(tag));
    const std::string bytes = EncodeRecordFile(TaggedRecord(tag));
    QFile record(base + QStringLiteral(".bin"));
    if (record.open(QIODevice::WriteOnly))
        record.write(bytes.data(), static_cast<qint64>(bytes.size()));
    QFile labels(base + QStringLiteral(".ini"));
    if (labels.open(QIODevice::WriteOnly)) {
        // The section and the keys Item1..Item7 are the ones ReadLabels asks for; a change here
        // needs the same change there.
        QString text = QStringLiteral("[Setting-EN]\n");
        for (int i = 1; i <= 7; ++i)
            text += QStringLiteral("Item%1=%2\n").arg(i).arg(TaggedLabel(tag, i));
        labels.write(text.toUtf8());
    }
    return base + QStringLiteral(".bin");
}

// The number a name carries, 0 for none.
inline int NameTag(const QString& name)
{
    // T must begin the name or follow white space, and the digits must end at white space or the
    // name's end: "T12 r30" gives 12, "T12a" gives 0.
    static const QRegularExpression word(QStringLiteral("(?:^|\\s)T(\\d+)(?:\\s|$)"));
    const QRegularExpressionMatch m = word.match(name);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// A recordTag of 0 covers a missing, unreadable or unnumbered record; hasRecord tells a missing
// file from the other two.
struct ProfileLine {
    QString name;
    bool hasRecord = false;
    int recordTag = 0;
    int labelTag = 0;
};

// Reads and checks the data folder `folder` (ends with '/').
class TaggedFolder {
public:
    explicit TaggedFolder(QString folder) : folder_(std::move(folder)) {}

    // Holds what the latest Check read, and is empty when that call rejected ItemCount. The next
    // Check refills the same vector.
    const std::vector<ProfileLine>& Lines() const { return lines_; }
    int CurrentLine() const { return current_; }

    // Reads the list and every line; what does not hold, in words (empty when all holds).
    QStringList Check()
    {
        QStringList problems;
        PosixFileSystem fs;
        PrivateProfile ini(fs);
        const std::string list = (folder_ + QStringLiteral("str.ini")).toStdString();
        const int count = ini.GetInt(list, "Profile", "ItemCount", 0);
        // Cleared before ItemCount is judged, so a rejected list leaves no lines or current index
        // from an earlier call.
        lines_.clear();
        current_ = -1;
        if (count < 1 || count > 6)
            return {QStringLiteral("str.ini has ItemCount %1").arg(count)};
        const QString current =
            QString::fromStdString(ini.GetString(list, "Profile", "CurProfileName"));
        for (int i = 0; i < count; ++i) {
            ProfileLine line;
            line.name =
                QString::fromStdString(ini.GetString(list, "Profile", "Item" + std::to_string(i)));
            if (line.name.isEmpty())
                problems << QStringLiteral("line %1 has no name").arg(i + 1);
            // Compares only with lines already stored, so a pair is reported once, at its later
            // line. Case counts here, unlike in the search for the current line below.
            for (const ProfileLine& other : lines_)
                if (other.name == line.name)
                    problems << QStringLiteral("two lines are named \"%1\"").arg(line.name);
            // The first matching line wins; a later name that differs only in case does not
            // replace it.
            if (current_ < 0 && line.name.compare(current, Qt::CaseInsensitive) == 0)
                current_ = i;
            // Both readers fill the tags in `line`, so they must run before the comparisons below.
            ReadRecord(i, line, problems);
            ReadLabels(ini, i, line, problems);
            const int nameTag = NameTag(line.name);
            const QString where = QStringLiteral("line %1 \"%2\"").arg(i + 1).arg(line.name);
            if (line.recordTag != line.labelTag)
                problems << QStringLiteral(
                                "%1: its record is T%2's, its labels are T%3's (0: none)")
                                .arg(where)
                                .arg(line.recordTag)
                                .arg(line.labelTag);
            // One-way on purpose: a line named "T5 a" may still hold an unnumbered record, as
            // after a rename with nothing imported yet. Only a numbered record must match the
            // name.
            if (line.recordTag != 0 && line.recordTag != nameTag)
                problems
                    << QStringLiteral("%1 holds the record of T%2").arg(where).arg(line.recordTag);
            // Catches what the check above lets through: once "T5 a" was seen with record 5,
            // finding it with factory settings or no file is a loss. A line renamed to a new name
            // has no entry yet and passes.
            if (auto saved = savedTags_.find(line.name);
                saved != savedTags_.end() && line.recordTag != saved->second)
                problems << QStringLiteral("%1 had the saved record of T%2, now %3")
                                .arg(where)
                                .arg(saved->second)
                                .arg(line.hasRecord
                                         ? line.recordTag
                                               ? QStringLiteral("T%1's").arg(line.recordTag)
                                               : QStringLiteral("factory settings")
                                         : QStringLiteral("no record file"));
            lines_.push_back(line);
        }
        if (current_ < 0)
            problems << QStringLiteral("CurProfileName \"%1\" names no line").arg(current);
        // With 4 lines, config4.bin and config5.bin must not exist; the bound 6 matches the
        // largest ItemCount accepted above.
        for (int i = count; i < 6; ++i)
            if (QFile::exists(RecordPath(i)))
                problems << QStringLiteral("config%1.bin is left beyond the %2 lines of the list")
                                .arg(i)
                                .arg(count);
        if (QFile::exists(folder_ + QStringLiteral(".changes.journal")))
            problems << QStringLiteral("a journal of changes is still pending");
        // Tags are remembered only from a folder without problems, so a damaged state never
        // becomes the reference for later calls.
        if (problems.isEmpty())
            for (const ProfileLine& line : lines_)
                if (line.recordTag != 0)
                    savedTags_[line.name] = line.recordTag;
        return problems;
    }

private:
    QString RecordPath(int i) const { return folder_ + QStringLiteral("config%1.bin").arg(i); }

    void ReadRecord(int i, ProfileLine& line, QStringList& problems)
    {
        QFile file(RecordPath(i));
        if (!file.exists())
            return;
        // Set before opening, so a file that exists but cannot be read still counts as present.
        line.hasRecord = true;
        if (!file.open(QIODevice::ReadOnly)) {
            problems << QStringLiteral("config%1.bin cannot be read").arg(i);
            return;
        }
        const QByteArray bytes = file.readAll();
        SettingsRecord r{};
        uint8_t flag = 0;
        if (bytes.size() != static_cast<qsizetype>(kRecordFileSize) ||
            !DecodeRecordFile(bytes.toStdString(), r, flag)) {
            problems << QStringLiteral("config%1.bin is %2 bytes").arg(i).arg(bytes.size());
            return;
        }
        // Reverses TaggedRecord: {0xa5, 1, 44} gives 300, and a colour without the mark gives 0.
        const auto tagOf = [](const uint8_t* c) {
            return c[0] == kTagMark ? c[1] * 256 + c[2] : 0;
        };
        const int stage = tagOf(r.dpiColor[0]);
        const int pad = tagOf(r.padColor[0]);
        if (stage != pad)
            problems << QStringLiteral("config%1.bin mixes T%2 and T%3").arg(i).arg(stage).arg(pad);
        // After a mix, the stage colour's number still goes on to the caller's comparisons.
        line.recordTag = stage;
    }

    void ReadLabels(PrivateProfile& ini, int i, ProfileLine& line, QStringList& problems)
    {
        const std::string file = (folder_ + QStringLiteral("str%1.ini").arg(i)).toStdString();
        // -1 means no label read yet, so the first label has nothing to differ from; 0 is a real
        // result, a label without a number.
        int tag = -1;
        for (int item = 1; item <= 7; ++item) {
            const QString label = QString::fromStdString(
                ini.GetString(file, "Setting-EN", "Item" + std::to_string(item)));
            int t = 0;
            // The suffix must match the label's own place, so "T12.3" under Item4 counts as
            // unnumbered. For "T12.7", five characters less three leaves "12".
            if (label.startsWith(u'T') && label.endsWith(QStringLiteral(".%1").arg(item)))
                t = label.mid(1, label.size() - 3).toInt();
            if (tag >= 0 && t != tag)
                problems << QStringLiteral("str%1.ini mixes the labels of two profiles").arg(i);
            // Each label is compared with the one before it, so a single odd label in the middle
            // is reported twice, on entering and on leaving it.
            tag = t;
        }
        line.labelTag = tag;
    }

    QString folder_;
    std::vector<ProfileLine> lines_;
    int current_ = -1;
    // Kept across Check calls and never cleared: comparing states over several restarts needs the
    // same TaggedFolder object throughout.
    std::map<QString, int> savedTags_;  // names seen with their numbered record
};

}  // namespace brevak::e2e

/*
 * Turns the bytes of a settings record into JSON by walking one compile-time table, so the
 * decoding code names no members itself. A row gives a name, a byte offset and a shape, and the
 * shape alone decides whether the value becomes a number, a flat array or an array of arrays. The
 * shapes are summed during compilation and held against the record size, so a table that does not
 * add up to it fails to build. Callers can also get the same table as a read-only view.
 */
#include "exchange/RecordFields.h"

#include <QJsonArray>
#include <array>

namespace brevak {
namespace {

constexpr RecordField Field(const char* name, std::size_t offset, std::size_t rows,
                            std::size_t cols)
{
    return {name, offset, rows, cols};
}

// Rows and columns count bytes: the decoder reads one byte per element, and the size check
// multiplies the two without an element size. The array takes its length from the rows listed, so
// adding one needs no count changed. Names must stay distinct, because they become keys of one
// JSON object, where a repeated key would replace the earlier value.
constexpr std::array kFields{
    Field("profileIndex", offsetof(SettingsRecord, profileIndex), 1, 1),
    Field("reserved1", offsetof(SettingsRecord, reserved1), 1, 4),
    Field("reportInterval", offsetof(SettingsRecord, reportInterval), 1, 1),
    Field("reserved2", offsetof(SettingsRecord, reserved2), 1, 1),
    Field("dpiStandard", offsetof(SettingsRecord, dpiStandard), 1, kStageCount),
    Field("gap14", offsetof(SettingsRecord, gap14), 1, 1),
    Field("dpiFine", offsetof(SettingsRecord, dpiFine), 1, kStageCount),
    Field("gap22", offsetof(SettingsRecord, gap22), 1, 1),
    Field("dpiEnabled", offsetof(SettingsRecord, dpiEnabled), 1, kStageCount),
    Field("gap30", offsetof(SettingsRecord, gap30), 1, 1),
    Field("dpiEnabledSpare", offsetof(SettingsRecord, dpiEnabledSpare), 1, kStageCount),
    Field("gap38", offsetof(SettingsRecord, gap38), 1, 1),
    Field("dpiColor", offsetof(SettingsRecord, dpiColor), kStageCount, 3),
    Field("dpiColorSpare", offsetof(SettingsRecord, dpiColorSpare), 1, 3),
    Field("lightEffect", offsetof(SettingsRecord, lightEffect), 1, 1),
    Field("lightParam", offsetof(SettingsRecord, lightParam), 1, 9),
    Field("lightSpare", offsetof(SettingsRecord, lightSpare), 1, 1),
    Field("gap74", offsetof(SettingsRecord, gap74), 1, 14),
    Field("lightColor", offsetof(SettingsRecord, lightColor), 6, 3),
    Field("gap106", offsetof(SettingsRecord, gap106), 1, 6),
    Field("lightColorIndex", offsetof(SettingsRecord, lightColorIndex), 1, 1),
    Field("padEffect", offsetof(SettingsRecord, padEffect), 1, 1),
    Field("padParam", offsetof(SettingsRecord, padParam), 1, 9),
    Field("padSpare", offsetof(SettingsRecord, padSpare), 1, 1),
    Field("gap124", offsetof(SettingsRecord, gap124), 1, 12),
    Field("padColor", offsetof(SettingsRecord, padColor), 6, 3),
    Field("gap154", offsetof(SettingsRecord, gap154), 1, 6),
    Field("padColorIndex", offsetof(SettingsRecord, padColorIndex), 1, 1),
    Field("pointerPrecision", offsetof(SettingsRecord, pointerPrecision), 1, 1),
    Field("scrollOneScreen", offsetof(SettingsRecord, scrollOneScreen), 1, 1),
    Field("pointerSpeed", offsetof(SettingsRecord, pointerSpeed), 1, 1),
    Field("wheelLines", offsetof(SettingsRecord, wheelLines), 1, 1),
    Field("doubleClickSpeed", offsetof(SettingsRecord, doubleClickSpeed), 1, 1),
    Field("angleSnapLevel", offsetof(SettingsRecord, angleSnapLevel), 1, 1),
    Field("angleSnapOn", offsetof(SettingsRecord, angleSnapOn), 1, 1),
    Field("reserved3", offsetof(SettingsRecord, reserved3), 1, 1),
    Field("sensitivityX", offsetof(SettingsRecord, sensitivityX), 1, 1),
    Field("sensitivityY", offsetof(SettingsRecord, sensitivityY), 1, 1),
    Field("buttonType", offsetof(SettingsRecord, buttonType), 1, kButtonColumns),
    Field("buttonDpiAction", offsetof(SettingsRecord, buttonDpiAction), 1, kButtonColumns),
    Field("buttonSpare", offsetof(SettingsRecord, buttonSpare), 1, kButtonColumns),
    Field("buttonMediaCode", offsetof(SettingsRecord, buttonMediaCode), 1, kButtonColumns),
    Field("buttonCommandIndex", offsetof(SettingsRecord, buttonCommandIndex), 1, kButtonColumns),
    Field("buttonReservedA", offsetof(SettingsRecord, buttonReservedA), 3, kButtonColumns),
    Field("buttonOfficeKey", offsetof(SettingsRecord, buttonOfficeKey), 1, kButtonColumns),
    Field("buttonKey", offsetof(SettingsRecord, buttonKey), 1, kButtonColumns),
    Field("buttonReservedB", offsetof(SettingsRecord, buttonReservedB), 7, kButtonColumns),
    Field("buttonMacroIndex", offsetof(SettingsRecord, buttonMacroIndex), 1, kButtonColumns),
    Field("buttonMacroMode", offsetof(SettingsRecord, buttonMacroMode), 1, kButtonColumns),
    Field("macroSlot", offsetof(SettingsRecord, macroSlot), kMacroSlotCount, kMacroSlotSize),
    Field("gap1883", offsetof(SettingsRecord, gap1883), 1, 1),
};

// Sums rows times cols: a scalar adds 1, reserved1 adds 4 and lightColor adds 6 * 3 = 18.
constexpr std::size_t CoveredBytes()
{
    std::size_t sum = 0;
    for (const RecordField& f : kFields) sum += f.rows * f.cols;
    return sum;
}
// Reserved and gap bytes need rows too, or the sum falls short. Only the total is compared, so a
// row's offset and its split into rows and cols must be checked by eye.
static_assert(CoveredBytes() == kRecordSize, "a record field is missing from the table");

}  // namespace

// The view stays valid for the whole run, since the table has static storage.
std::span<const RecordField> RecordFields()
{
    return kFields;
}

QJsonObject DecodeRecord(const SettingsRecord& record)
{
    const uint8_t* bytes = record.Bytes();
    // Copies n bytes from a record offset into an array of numbers 0 to 255. It checks no bounds
    // itself, so it must be given ranges taken from the table.
    const auto row = [bytes](std::size_t at, std::size_t n) {
        QJsonArray a;
        for (std::size_t i = 0; i < n; ++i) a.append(bytes[at + i]);
        return a;
    };
    QJsonObject out;
    // Table order does not show in the result, because QJsonObject keeps its keys sorted.
    for (const RecordField& f : kFields) {
        // The scalar test has to come first: a 1 by 1 field also passes the next test and would
        // come out as a one-element array.
        if (f.rows == 1 && f.cols == 1) {
            out.insert(QLatin1String(f.name), bytes[f.offset]);
        } else if (f.rows == 1) {
            out.insert(QLatin1String(f.name), row(f.offset, f.cols));
        } else {
            QJsonArray rows;
            // Rows lie back to back, so row r starts r * cols bytes into the field. For
            // lightColor, with 3 columns, row 2 covers bytes 6 to 8 of the field.
            for (std::size_t r = 0; r < f.rows; ++r)
                rows.append(row(f.offset + r * f.cols, f.cols));
            out.insert(QLatin1String(f.name), rows);
        }
    }
    return out;
}

}  // namespace brevak

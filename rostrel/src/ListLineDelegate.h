#pragma once
// How the record list draws its lines: a line is drawn cut to what the list's width can show,
// so a record with megabytes of text costs no more to lay out and draw than a short one. The
// list keeps each line whole: its text is what the drill-down splits into fields.
#include <QStyledItemDelegate>

namespace rostrel {

// Draws the lines of the list that is its parent.
class ListLineDelegate : public QStyledItemDelegate {
public:
    explicit ListLineDelegate(QWidget* list) : QStyledItemDelegate(list) {}

    // The text drawn for a line: cut, before anything else looks at it.
    QString displayText(const QVariant& value, const QLocale& locale) const override;
};

// The first `characters` characters of line followed by an ellipsis, or the line itself when it
// is no longer; a character outside the basic plane is kept whole.
QString CutLine(const QString& line, qsizetype characters);

} // namespace rostrel

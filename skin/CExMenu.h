// The program's popup menu: every item measured and painted in the dark red scheme.
#pragma once

#include <QColor>
#include <QMenu>

#include "skin/CMenuItemList.h"

class QAction;
class QFont;

namespace brevak {

class CExMenu : public QMenu {
    Q_OBJECT
public:
    static constexpr int kSeparatorId = 2048;  // appending this id adds a separator
    static constexpr int kHiddenId = 1;        // an item with this id takes no space

    // itemFont is borrowed and may be null (the menu's own font).
    explicit CExMenu(const QFont* itemFont = nullptr, QWidget* parent = nullptr);

    // Appends an item and returns its action (its data() holds the id): a separator for
    // kSeparatorId, a submenu entry when submenu is given, a command otherwise. Widens the menu
    // to 8 pixels per character of the text.
    QAction* AppendItem(int id, const QString& text, QMenu* submenu = nullptr);

    // Height and width of the item with this id (0 for a separator). The width is the item width,
    // grown to the widest caption where a text would not fit it in the item font.
    QSize MeasureItem(int id) const;
    // Pixels the widest caption needs, with the text inset on both sides.
    int WidestCaption() const;
    // Paints one item into rect; the item's text comes from the item list. A menu with checkable
    // items keeps a column for the mark before every text; a disabled item is greyed.
    void DrawItem(QPainter& painter, const QRect& rect, int id, bool selected, bool checked = false,
                  bool enabled = true) const;
    // Removes every item (a menu rebuilt before it shows).
    void Clear();

    // The id a Qt action stands for (0 for a separator).
    static int IdOf(const QAction* action);

    const CMenuItemList& ItemList() const { return items_; }
    int ItemCount() const { return items_.Count(); }
    int ItemWidth() const { return itemWidth_; }
    // Callers may set the width after appending (the help menu uses 100); a caption wider than
    // that still grows the menu.
    void SetItemWidth(int width) { itemWidth_ = width; }
    int ItemHeight() const { return itemHeight_; }

    QColor normalBackground{111, 41, 41};
    QColor highlightBackground{143, 32, 32};
    QColor separatorColor{111, 41, 41};
    QColor normalText{255, 255, 255};
    QColor highlightText{255, 255, 255};

    static constexpr int kTextInset = 2;     // pixels between the item's left edge and its text
    static constexpr int kTextEnd = 8;       // room kept after the widest text
    static constexpr int kCheckColumn = 14;  // the mark's column in a menu with checkable items
    QColor disabledText{170, 130, 130};

private:
    QFont ItemFont() const;
    int TextLeft() const;

    const QFont* itemFont_;
    int itemHeight_ = 18;
    int itemWidth_ = 0;
    CMenuItemList items_;
};

}  // namespace brevak

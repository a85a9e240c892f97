#pragma once
// The list box: a list of texts with one or many selected, in one column or in several columns
// side by side (entries flow down a column, then into the next, scrolling horizontally).
//
// A list may also hold virtual entries: a count and a function that makes the text of entry i
// when it is drawn or asked for, so that a list of a million results holds no text per entry.
// Such a list answers ListCount, List, ListIndex, Selected and Click as an ordinary one;
// Clear empties it, and changing one of its entries (AddItem, RemoveItem, setList,
// setItemData) first makes every entry an ordinary one.
#include "platform/widgets/inner_control.h"

#include <functional>

class QListView;

namespace platform {

class ListBoxModel;

class ListBox : public InnerControl {
    Q_OBJECT
    Q_PROPERTY(int ListCount READ ListCount NOTIFY listCountChanged)
    Q_PROPERTY(int ListIndex READ ListIndex WRITE setListIndex STORED false NOTIFY listIndexChanged)
    Q_PROPERTY(int SelCount READ SelCount NOTIFY selCountChanged)
    Q_PROPERTY(int MultiSelect READ MultiSelect WRITE setMultiSelect NOTIFY multiSelectChanged)
    Q_PROPERTY(int Columns READ Columns WRITE setColumns NOTIFY columnsChanged)
    Q_PROPERTY(QString Text READ Text NOTIFY textChanged)

public:
    enum { MultiSelectNone = 0, MultiSelectSimple = 1, MultiSelectExtended = 2 };
    explicit ListBox(QWidget* parent = nullptr);
    ~ListBox() override;
    bool isDataEntry() const override { return true; }

    // Appends, or inserts before entry `index` (0..ListCount; error 5 otherwise).
    Q_INVOKABLE void AddItem(const QString& item);
    Q_INVOKABLE void AddItem(const QString& item, int index);
    Q_INVOKABLE void RemoveItem(int index);
    Q_INVOKABLE void Clear();
    // Entry texts; error 381 for an index outside 0..ListCount-1.
    Q_INVOKABLE QString List(int index) const;
    Q_INVOKABLE void setList(int index, const QString& text);
    Q_INVOKABLE bool Selected(int index) const;
    Q_INVOKABLE void setSelected(int index, bool selected);
    Q_INVOKABLE int ItemData(int index) const;
    Q_INVOKABLE void setItemData(int index, int data);

    // Replaces the entries by `count` virtual ones whose texts `text` makes on demand, with
    // none current or selected, as Clear and AddItem would leave them. Raises no Click.
    void setVirtualEntries(int count, std::function<QString(int)> text);
    bool hasVirtualEntries() const;

    int ListCount() const;
    int ListIndex() const;           // -1: none
    void setListIndex(int index);    // -1 clears; error 380 outside -1..ListCount-1
    int SelCount() const;
    int MultiSelect() const { return multiSelect_; }
    void setMultiSelect(int m);
    int Columns() const { return columns_; }
    void setColumns(int n);
    // With columns: a text as wide as the widest entry, each digit in it standing for any
    // digit. The columns are made at least that wide in the list's font, so that no entry is
    // cut; fewer of them then show at once and the list scrolls. Empty (the default): the width
    // is shared out among Columns.
    void setWidestEntry(const QString& sample);
    QString Text() const;            // the entry at ListIndex, or ""

    QListView* list() const { return list_; }

signals:
    void Click();
    void DblClick();
    void listCountChanged(int ListCount);
    void listIndexChanged(int ListIndex);
    void selCountChanged(int SelCount);
    void multiSelectChanged(int MultiSelect);
    void columnsChanged(int Columns);
    void textChanged(const QString& Text);

protected:
    void resizeEvent(QResizeEvent* e) override;
    void fontApplied() override { layoutColumns(); }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void check(int index) const;
    void layoutColumns();
    void updateScrollBar();
    int entryWidth(const QString& sample) const;
    void keepNoCurrentOnFocus();
    // Emits the NOTIFY signals of ListCount, ListIndex, SelCount and Text for what changed.
    void notifyList();
    QListView* list_;
    ListBoxModel* model_;
    int multiSelect_ = 0;
    int columns_ = 0;
    QString widest_;
    bool quiet_ = false;            // code changing the list raises no Click
    bool clickedThisPress_ = false;
    int countTold_ = 0, indexTold_ = -1, selCountTold_ = 0;
    QString textTold_;
};

}  // namespace platform

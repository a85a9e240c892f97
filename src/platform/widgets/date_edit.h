#pragma once
// The date edit: a box for one date, shown as 31/01/2024, with a calendar that drops down from
// its arrow, Alt+Down or F4. Empty is a date too: NULL. The user may type 31/01/2024, 31.1.24,
// 31-01-2024, 31012024 or 2024-01-31 (a two-digit year is 1950 to 2049); the typed text
// counts when the user leaves the box or presses Enter, and a date that does not exist is
// refused with a message, the box going back to the date it had.
//
// Bound to a field, the box stores the date as ISO text (2024-01-31), or NULL when empty; a
// field whose text is no date is shown as it is and saved back unchanged unless the user
// retypes it.
#include "platform/widgets/edit_control.h"

#include <QDate>

class QAction;
class QCalendarWidget;
class QFrame;

namespace platform {

class DateEdit : public EditControl {
    Q_OBJECT
    Q_PROPERTY(QVariant Value READ Value WRITE setValue STORED false NOTIFY valueChanged USER true)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY textChanged)

public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date shown (a QDate), or null when empty; while the user types a text that is no
    // date yet, the date the box had.
    QVariant Value() const;
    // Takes a date, a text as the user may type it, or null or "" for empty; error 380 for
    // anything else.
    void setValue(const QVariant& v);
    QString Text() const;
    void setText(const QString& t);   // as setValue

    bool isBindable() const override { return true; }
    // Throws error 380 while the box holds a typed text that is no date: saving must not go on
    // with the old date as if nothing had been typed.
    QVariant boundValue() const override;
    void setBoundValue(const QVariant& v) override;

    // Opens the calendar below the box; a locked or disabled box has none.
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }   // null until first opened
    bool isCalendarShown() const;

    // A text as the user may type it: true with a valid date, or with a null date for an empty
    // text; false when it is no date.
    static bool parse(const QString& text, QDate* date);
    static QString format(const QDate& d);   // 31/01/2024; "" for a null date
    static QString invalidDateMessage(const QString& text);

    void systemColorsChanged() override;

signals:
    void valueChanged(const QVariant& Value);
    void textChanged(const QString& Text);

protected:
    bool commitText() override;
    bool editorKey(QKeyEvent* e) override;
    void editorTextChanged() override;

private:
    void showDate(const QDate& d);
    void pick(const QDate& d);
    QDate value_;
    QString committed_;      // the text that stands for value_
    QVariant raw_;           // a field's value that is no date, kept while its text is untouched
    bool rawShown_ = false;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    QAction* drop_ = nullptr;   // the arrow that opens the calendar
    QVariant valueTold_;        // what valueChanged last told
};

}  // namespace platform

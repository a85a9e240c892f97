/*
 * Turns typed text, picked days and field values into one date and back. value_ holds the date and
 * committed_ the text that stands for it; a differing editor text means something typed is not
 * committed yet. Value reads such text leniently, boundValue throws if it is no date, and
 * commitText accepts it or restores the old text. A field value that cannot be read as a date is
 * kept in raw_ and given back as long as its text is untouched. The calendar is built on first use
 * and ends in pick.
 */
#include "platform/widgets/date_edit.h"

#include "platform/host/error.h"
#include "platform/host/services.h"

#include <QAction>
#include <QCalendarWidget>
#include <QDateTime>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QValidator>
#include <QScreen>
#include <QVBoxLayout>

namespace platform {

namespace {

constexpr int ErrInvalidValue = 380;

QIcon arrowIcon(const QColor& c) {
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(4, 6), QPointF(12, 6), QPointF(8, 10.5)}));
    return QIcon(pm);
}

// Digits and the separators people type between them; letters never get in. A field's text
// that is no date may still be shortened, as long as nothing foreign is added to it.
class DateValidator : public QValidator {
public:
    DateValidator(std::function<QString()> shown, QObject* parent) : QValidator(parent), shown_(std::move(shown)) {}
    State validate(QString& input, int&) const override {
        const QString before = shown_();
        // If the box shows "n/a", two foreign characters are allowed, as "/" counts as a
        // separator; over a normal date none are. Acceptable does not mean the text is a date:
        // parse decides that.
        if (foreign(input) > foreign(before) || input.size() > std::max<qsizetype>(12, before.size())) return Invalid;
        return foreign(input) == 0 ? Acceptable : Intermediate;
    }

private:
    static int foreign(const QString& s) {
        int n = 0;
        for (QChar c : s)
            if (!(c >= QLatin1Char('0') && c <= QLatin1Char('9')) && !QStringLiteral("./- ").contains(c)) ++n;
        return n;
    }
    std::function<QString()> shown_;
};

int year(const QString& digits) {
    const int y = digits.toInt();
    if (digits.size() > 2) return y;
    // 49 gives 2049 and 50 gives 1950; a year of four digits is taken as written.
    return y < 50 ? 2000 + y : 1900 + y;
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : EditControl(parent) {
    // The validator asks for committed_ at each check, so it follows the text now in force instead
    // of the one at construction.
    lineEdit()->setValidator(new DateValidator([this] { return committed_; }, lineEdit()));
    lineEdit()->setPlaceholderText(tr("dd/mm/yyyy"));
    drop_ = lineEdit()->addAction(arrowIcon(toQColor(SysColor::WindowText)), QLineEdit::TrailingPosition);
    drop_->setToolTip(tr("Calendar"));
    connect(drop_, &QAction::triggered, this, &DateEdit::showCalendar);
}

// The arrow is drawn in the box's text colour, which follows the palette.
void DateEdit::systemColorsChanged() {
    EditControl::systemColorsChanged();
    drop_->setIcon(arrowIcon(toQColor(SysColor::WindowText)));
}

bool DateEdit::parse(const QString& text, QDate* date) {
    const QString t = text.trimmed();
    *date = QDate();
    if (t.isEmpty()) return true;
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression dmy(QStringLiteral("^(\\d{1,2})[./-](\\d{1,2})[./-](\\d{2}|\\d{4})$"));
    // Without separators day and month need two digits each: 310124 and 31012024 both give 31
    // January 2024.
    static const QRegularExpression packed(QStringLiteral("^(\\d{2})(\\d{2})(\\d{2}|\\d{4})$"));
    QDate d;
    if (auto m = iso.match(t); m.hasMatch()) d = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    else if (auto m = dmy.match(t); m.hasMatch()) d = QDate(year(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    else if (auto m = packed.match(t); m.hasMatch()) d = QDate(year(m.captured(3)), m.captured(2).toInt(), m.captured(1).toInt());
    // The patterns check only the shape; 31/02/2024 passes them and is refused here, with the
    // result left null.
    if (!d.isValid()) return false;
    *date = d;
    return true;
}

QString DateEdit::format(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

QString DateEdit::invalidDateMessage(const QString& text) {
    return tr("'%1' is not a valid date.\nWrite the date as dd/mm/yyyy, for example 31/01/2024.").arg(text.trimmed());
}

QVariant DateEdit::Value() const {
    if (Text() != committed_) {
        QDate d;
        // Partial typing can already be a date: on the way to 31/01/2024, the text 31/01/20 reads
        // as 31 January 2020. At 31/01/202 nothing parses and the old date counts again.
        if (parse(Text(), &d)) return d.isValid() ? QVariant(d) : QVariant();
    }
    return value_.isValid() ? QVariant(value_) : QVariant();
}

void DateEdit::setValue(const QVariant& v) {
    QDate d;
    if (!v.isValid() || v.isNull()) d = QDate();
    else if (v.typeId() == QMetaType::QDate) d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
    else if (!parse(v.toString(), &d)) throw Error(ErrInvalidValue, invalidDateMessage(v.toString()));
    showDate(d);
}

QString DateEdit::Text() const { return lineEdit()->text(); }

// Value follows the text: a date typed is the value before it is committed.
void DateEdit::editorTextChanged() {
    const QPointer<DateEdit> self(this);
    emit textChanged(Text());
    if (!self) return;
    const QVariant v = Value();
    if (v == valueTold_) return;
    // Stored before the signal, so a handler that causes another text change is compared with the
    // new value.
    valueTold_ = v;
    emit valueChanged(v);
}

void DateEdit::setText(const QString& t) { setValue(t); }

void DateEdit::showDate(const QDate& d) {
    value_ = d;
    rawShown_ = false;
    raw_ = QVariant();
    // Set before the editor text, so that handlers of the text change find the two equal and read
    // value_ as the date.
    committed_ = format(d);
    setEditorText(committed_, false);
}

QVariant DateEdit::boundValue() const {
    QDate d = value_;
    if (Text() == committed_) {
        // The field's own value goes back untouched, not a text made from it.
        if (rawShown_) return raw_;
    } else if (!parse(Text(), &d)) {
        // Typed text counts even before it is committed: a valid date is saved, anything else
        // stops the save.
        throw Error(ErrInvalidValue, invalidDateMessage(Text()));
    }
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}

// A field holds ISO text (a time after the date is ignored); a date or a date-time comes
// through as it is.
void DateEdit::setBoundValue(const QVariant& v) {
    QDate d;
    bool ok = true;
    if (!v.isValid() || v.isNull()) d = QDate();
    else if (v.typeId() == QMetaType::QDate) d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime) d = v.toDateTime().date();
    else {
        const QString s = v.toString().trimmed();
        static const QRegularExpression isoStart(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})([ T].*)?$"));
        const auto m = isoStart.match(s);
        // "2024-01-31 10:30:00" is cut to its date. Any other text goes to parse whole, so a field
        // holding 31/01/2024 is read too.
        ok = parse(m.hasMatch() ? m.captured(1) : s, &d);
    }
    const QPointer<DateEdit> self(this);
    if (ok) {
        showDate(d);
    } else {
        // There is no date to offer, so Value is null while the text stays visible and boundValue
        // returns raw_.
        value_ = QDate();
        raw_ = v;
        rawShown_ = true;
        committed_ = v.toString();
        setEditorText(committed_, false);
    }
    if (self) setDataChanged(false);
}

bool DateEdit::commitText() {
    const QString typed = Text();
    if (typed == committed_) return true;
    QDate d;
    if (parse(typed, &d)) {
        value_ = d;
        rawShown_ = false;
        raw_ = QVariant();
        committed_ = format(d);
        // 3/1/24 is written out as 03/01/2024: the user's own date, so no edit of code's.
        if (typed != committed_) setEditorText(committed_, false);
        return true;
    }
    const QPointer<DateEdit> alive(this);
    // The old text returns before the message opens, so a commit that runs meanwhile finds nothing
    // typed and does not complain again. The message uses the copy taken at the start.
    setEditorText(committed_, false);
    if (!alive) return false;
    MsgBox(invalidDateMessage(typed), vbExclamation, QString(), this);
    return false;
}

bool DateEdit::editorKey(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier)) || e->key() == Qt::Key_F4) {
        showCalendar();
        return true;
    }
    return false;
}

bool DateEdit::isCalendarShown() const { return popup_ && popup_->isVisible(); }

void DateEdit::showCalendar() {
    if (Locked() || !isEnabled() || isCalendarShown()) return;
    if (!popup_) {
        // A popup window closes when the user clicks outside it; the frame is only hidden and
        // serves the next opening.
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameStyle(QFrame::Box | QFrame::Plain);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(1, 1, 1, 1);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setObjectName(QStringLiteral("Calendario"));
        calendar_->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(calendar_);
        // A mouse click raises clicked and Enter raises activated, so both must lead to pick.
        for (auto signal : {&QCalendarWidget::clicked, &QCalendarWidget::activated})
            connect(calendar_, signal, this, [this](const QDate& d) { fromQt(this, [&] { pick(d); }); });
    }
    const QVariant now = Value();
    // An empty box opens the calendar on today without taking that as its value.
    calendar_->setSelectedDate(now.isValid() ? now.toDate() : QDate::currentDate());
    popup_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect room = s->availableGeometry();
        // If the calendar would pass the bottom of the screen, it opens above the box instead.
        if (at.y() + popup_->height() > room.bottom()) at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // On a screen from 0 to 1919, a calendar 250 wide under a box at 1800 moves left to 1669.
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // does not allow, when the calendar is wider than the screen.
        at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void DateEdit::pick(const QDate& d) {
    if (popup_) popup_->hide();
    lineEdit()->setFocus(Qt::PopupFocusReason);
    const QString text = format(d);
    value_ = d;
    // Left set, this would make boundValue return the field's old value instead of the picked day.
    rawShown_ = false;
    raw_ = QVariant();
    committed_ = text;
    setEditorText(text, true);
}

}  // namespace platform

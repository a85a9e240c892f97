#include "platform/widgets/label.h"

#include "platform/host/control_collection.h"
#include "platform/host/units.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

namespace platform {

namespace {

// The caption's text. The form routes access keys: Qt's own shortcut, which a label grabs to
// underline its access key, does nothing.
class CaptionText : public QLabel {
public:
    using QLabel::QLabel;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::Shortcut) return true;
        return QLabel::event(e);
    }
};

// The character after the first "&" that is not one of a pair ("&&" shows one "&").
QChar mnemonicOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&')) continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption[i + 1].isSpace() ? QChar() : caption[i + 1];
    }
    return {};
}

// The caption as it reads: "&" marks gone, "&&" as one "&", lines joined.
QString withoutMnemonics(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        else if (caption[i] == QLatin1Char('&')) continue;
        out += caption[i];
    }
    return out;
}

QString oneLine(const QString& s) { return displayText(s).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed(); }

// The control and the widgets that take the focus for it, which a screen reader reads.
void setNameOf(Control* c, const QString& name) {
    for (QWidget* w = c; w; w = w->focusProxy()) w->setAccessibleName(name);
}

bool takesFocus(const Control* c) {
    for (const QWidget* w = c; w; w = w->focusProxy())
        if (w->focusPolicy() != Qt::NoFocus) return true;
    return false;
}

}  // namespace

QString displayText(const QString& caption) {
    QString s = caption;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

Label::Label(QWidget* parent) : InnerControl(parent), label_(new CaptionText(this)) {
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
    setInner(label_);
    setBackStyle(1);
}

void Label::setCaption(const QString& c) {
    const auto was = Caption();
    const QPointer<Label> self(this);
    caption_ = c;
    label_->setText(displayText(c));
    refreshBuddy();
    fit();
    if (self && Caption() != was) emit captionChanged(Caption());
}

void Label::setBuddy(const QString& name) {
    const auto was = Buddy();
    const QPointer<Label> self(this);
    buddy_ = name.trimmed();
    refreshBuddy();
    if (self && Buddy() != was) emit buddyChanged(Buddy());
}

void Label::setUseMnemonic(bool u) {
    const auto was = UseMnemonic();
    const QPointer<Label> self(this);
    useMnemonic_ = u;
    refreshBuddy();
    fit();
    if (self && UseMnemonic() != was) emit useMnemonicChanged(UseMnemonic());
}

void Label::setStatusLine(bool s) {
    statusLine_ = s;
    refreshBuddy();
}

Control* Label::buddy() const {
    const ControlCollection* all = collection();
    if (!all || statusLine_ || !DataField().isEmpty()) return nullptr;
    if (!buddy_.isEmpty()) {
        QString name = buddy_;
        int index = -1;
        const qsizetype open = name.indexOf(QLatin1Char('('));
        if (open > 0 && name.endsWith(QLatin1Char(')'))) {
            bool ok = false;
            index = name.mid(open + 1, name.size() - open - 2).trimmed().toInt(&ok);
            if (!ok || index < 0) return nullptr;
            name = name.left(open).trimmed();
        }
        Control* c = all->find(name, index);
        return c == this ? nullptr : c;
    }
    // The widget after the label; what never takes the focus (a line, a frame, an image) lies
    // between them unseen, while another label or another kind of control ends the search.
    const QList<Control*>& order = all->inTabOrder();
    for (qsizetype i = all->tabOrderPosition(this) + 1; i > 0 && i < order.size(); ++i) {
        Control* c = order[i];
        if (qobject_cast<Label*>(c)) return nullptr;
        if (c->isDataEntry()) return c;
        if (takesFocus(c)) return nullptr;
    }
    return nullptr;
}

QChar Label::accessKey() const { return showsMnemonic() ? mnemonicOf(caption_) : QChar(); }

Control* Label::accessKeyTarget(QChar key) const {
    const QChar mine = accessKey();
    if (mine.isNull() || mine.toCaseFolded() != key.toCaseFolded()) return nullptr;
    Control* b = buddy();
    if (!b || !b->isVisible() || !b->isEnabled() || !takesFocus(b)) return nullptr;
    return b;
}

void Label::refreshBuddy(bool evenHidden) {
    // Nothing shows the buddy's name or the access key while the window is hidden: a label
    // names its buddy as it shows, so that loading a form of many labels does not look for a
    // buddy once for each of them.
    if (!evenHidden && !window()->isVisible()) return;
    Control* b = buddy();
    const QString name = oneLine(showsMnemonic() ? withoutMnemonics(caption_) : caption_);
    // The control named before keeps its name only if someone else gave it meanwhile.
    if (named_ && (named_ != b || name != givenName_) && named_->accessibleName() == givenName_) setNameOf(named_, QString());
    if (named_ != b) {
        disconnect(buddyGone_);
        // Qt forgets a buddy that goes; the label then looks for another once it is gone.
        if (b) buddyGone_ = connect(b, &QObject::destroyed, this, [this] { QTimer::singleShot(0, this, [this] { refreshBuddy(); }); });
    }
    named_ = b;
    givenName_ = b ? name : QString();
    if (b) setNameOf(b, name);
    // Qt shows the access key underlined only for a label that has a buddy of its own, and
    // reads the buddy as what the label is for.
    QWidget* qtBuddy = b;
    if (caption_.contains(QLatin1Char('&'))) qtBuddy = !showsMnemonic() ? nullptr : b ? static_cast<QWidget*>(b) : label_;
    // Qt gives up and takes again the label's shortcut on every setBuddy, at a cost that grows
    // with the shortcuts of the application.
    if (label_->buddy() != qtBuddy) label_->setBuddy(qtBuddy);
}

void Label::showEvent(QShowEvent* e) {
    InnerControl::showEvent(e);
    refreshBuddy(true);
}

void Label::setBoundValue(const QVariant& v) {
    setCaption(v.isValid() && !v.isNull() ? v.toString() : QString());
    setDataChanged(false);
}

void Label::setAutoSize(bool a) {
    const auto was = AutoSize();
    const QPointer<Label> self(this);
    autoSize_ = a;
    fit();
    if (self && AutoSize() != was) emit autoSizeChanged(AutoSize());
}

void Label::setAlignment(int a) {
    const auto was = Alignment();
    const QPointer<Label> self(this);
    alignment_ = a;
    label_->setAlignment(horizontalAlignment(a) | Qt::AlignTop);
    if (self && Alignment() != was) emit alignmentChanged(Alignment());
}

void Label::setBackStyle(int b) {
    const auto was = BackStyle();
    const QPointer<Label> self(this);
    backStyle_ = b;
    setAutoFillBackground(b != 0);
    label_->setAutoFillBackground(false);
    update();
    if (self && BackStyle() != was) emit backStyleChanged(BackStyle());
}

void Label::setWordWrap(bool w) {
    const auto was = WordWrap();
    const QPointer<Label> self(this);
    wordWrap_ = w;
    label_->setWordWrap(w);
    fit();
    if (self && WordWrap() != was) emit wordWrapChanged(WordWrap());
}

void Label::setBorderStyle(int b) {
    const auto was = BorderStyle();
    const QPointer<Label> self(this);
    borderStyle_ = b;
    label_->setFrameStyle(b != 0 ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    fit();
    if (self && BorderStyle() != was) emit borderStyleChanged(BorderStyle());
}

void Label::setWidth(int twips) {
    InnerControl::setWidth(twips);
    if (autoSize_ && wordWrap_) fit();
}

// An auto-sized label takes the size of its text; with word wrap it keeps its width and grows
// or shrinks in height.
void Label::fit() {
    if (!autoSize_ || fitting_) return;
    fitting_ = true;
    if (wordWrap_) {
        const int h = label_->heightForWidth(width());
        resize(width(), h > 0 ? h : label_->sizeHint().height());
    } else {
        const QSize hint = label_->sizeHint();
        resize(caption_.isEmpty() ? label_->frameWidth() * 2 : hint.width(), hint.height());
    }
    fitting_ = false;
    notifyGeometry();
}

void Label::mouseReleaseEvent(QMouseEvent* e) {
    InnerControl::mouseReleaseEvent(e);
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) {
        e->accept();   // Click may destroy this control: Qt must not pass the event on to its parent
        fromQt(this, [this] { emit Click(); });
    }
}

void Label::mouseDoubleClickEvent(QMouseEvent* e) {
    InnerControl::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton) {
        e->accept();
        fromQt(this, [this] { emit DblClick(); });
    }
}

}  // namespace platform

#include "platform/widgets/text_box.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <utility>

namespace platform {

TextBox::TextBox(QWidget* parent) : InnerControl(parent) {
    faceWhenDisabled_ = true;
    setFocusPolicy(Qt::StrongFocus);
    build();
    setBackColor(SysColor::Window);
    setForeColor(SysColor::WindowText);
}

void TextBox::build() {
    const QString text = last_;
    line_ = nullptr;
    plain_ = nullptr;
    if (multiLine_) {
        plain_ = new QPlainTextEdit(this);
        plain_->setTabChangesFocus(true);
        plain_->setPlainText(text);
        onInner(plain_, &QPlainTextEdit::textChanged, [this] { onTextChanged(); });
        onInner(plain_, &QPlainTextEdit::cursorPositionChanged, [this] { notifySelection(); });
        onInner(plain_, &QPlainTextEdit::selectionChanged, [this] { notifySelection(); });
        setInner(plain_);
    } else {
        line_ = new QLineEdit(this);
        // A single-line box shows the first line of a multi-line text.
        line_->setText(text);
        onInner(line_, &QLineEdit::textChanged, [this](const QString&) { onTextChanged(); });
        onInner(line_, &QLineEdit::cursorPositionChanged, [this](int, int) { notifySelection(); });
        onInner(line_, &QLineEdit::selectionChanged, [this] { notifySelection(); });
        setInner(line_);
    }
    // A new widget joins the end of its window's tab order: the editor goes back to where
    // the box stands in it.
    setFocusProxy(nullptr);
    QWidget::setTabOrder(this, inner());
    setFocusProxy(inner());
    applyTabStop();   // the new editor takes the tab focus a new widget has
    applySettings();
}

void TextBox::applySettings() {
    if (line_) {
        line_->setReadOnly(locked_);
        line_->setAlignment(horizontalAlignment(alignment_) | Qt::AlignVCenter);
        line_->setFrame(borderStyle_ != 0);
        // Last: a shorter MaxLength cuts the text, and Change may destroy this box.
        throughQt([&] { line_->setMaxLength(maxLength_ > 0 ? maxLength_ : 32767); });
    } else if (plain_) {
        plain_->setReadOnly(locked_);
        // Read-only hides the caret and refuses keyboard selection; keep both, as a locked box
        // is still focusable and its text can be copied.
        plain_->setTextInteractionFlags(locked_ ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                                : Qt::TextEditorInteraction);
        plain_->setFrameShape(borderStyle_ != 0 ? QFrame::StyledPanel : QFrame::NoFrame);
        QTextOption opt = plain_->document()->defaultTextOption();
        opt.setAlignment(horizontalAlignment(alignment_));
        plain_->document()->setDefaultTextOption(opt);
    }
}

void TextBox::onTextChanged() {
    QString now = line_ ? line_->text() : plain_->toPlainText();
    if (plain_ && maxLength_ > 0 && now.size() > maxLength_ && !byCode_) {
        // The multi-line editor has no length limit of its own: cut what the user typed beyond it.
        QTextCursor c = plain_->textCursor();
        const int pos = c.position();
        const QSignalBlocker block(plain_);
        now.truncate(maxLength_);
        plain_->setPlainText(now);
        c = plain_->textCursor();
        c.setPosition(std::min(pos, int(now.size())));
        plain_->setTextCursor(c);
    }
    if (now == last_) return;
    last_ = now;
    const QPointer<TextBox> self(this);
    emit textChanged(now);
    if (!self) return;
    notifySelection();
    if (!self) return;
    if (!byCode_) markEdited();
    if (self) emit Change();
}

void TextBox::notifySelection() {
    const int start = SelStart(), length = SelLength();
    const QString text = SelText();
    const bool startChanged = std::exchange(selStartTold_, start) != start;
    const bool lengthChanged = std::exchange(selLengthTold_, length) != length;
    const bool selectedChanged = std::exchange(selTextTold_, text) != text;
    const QPointer<TextBox> self(this);
    if (startChanged) emit selStartChanged(start);
    if (lengthChanged && self) emit selLengthChanged(length);
    if (selectedChanged && self) emit selTextChanged(text);
}

QString TextBox::Text() const { return last_; }

void TextBox::setText(const QString& t) {
    if (t == last_) return;
    const QPointer<TextBox> self(this);
    {
        const ScopedValue byCode(this, byCode_, true);
        // The editor's change raises Change, whose handler may destroy this box, or fail.
        throughQt([&] {
            if (line_) line_->setText(t);
            else plain_->setPlainText(t);
        });
    }
    if (!self) return;
    // A single-line box may have cut the text at its line end or MaxLength.
    onTextChanged();
}

void TextBox::setBoundValue(const QVariant& v) {
    const QPointer<TextBox> self(this);
    setText(v.isValid() && !v.isNull() ? v.toString() : QString());
    if (self) setDataChanged(false);
}

void TextBox::setLocked(bool l) {
    const auto was = Locked();
    const QPointer<TextBox> self(this);
    locked_ = l;
    applySettings();
    if (self && Locked() != was) emit lockedChanged(Locked());
}

void TextBox::setMultiLine(bool m) {
    const auto was = MultiLine();
    if (m == multiLine_) return;
    multiLine_ = m;
    const bool focused = inner() && inner()->hasFocus();
    const QPointer<TextBox> self(this);
    build();
    if (self && focused) inner()->setFocus();
    if (self && MultiLine() != was) emit multiLineChanged(MultiLine());
}

void TextBox::setAlignment(int a) {
    const auto was = Alignment();
    const QPointer<TextBox> self(this);
    alignment_ = a;
    applySettings();
    if (self && Alignment() != was) emit alignmentChanged(Alignment());
}

void TextBox::setMaxLength(int n) {
    const auto was = MaxLength();
    const QPointer<TextBox> self(this);
    maxLength_ = std::max(0, n);
    applySettings();
    if (self && MaxLength() != was) emit maxLengthChanged(MaxLength());
}

void TextBox::setBorderStyle(int b) {
    const auto was = BorderStyle();
    const QPointer<TextBox> self(this);
    borderStyle_ = b;
    applySettings();
    if (self && BorderStyle() != was) emit borderStyleChanged(BorderStyle());
}

int TextBox::SelStart() const {
    if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return plain_->textCursor().selectionStart();
}

int TextBox::SelLength() const {
    if (line_) return int(line_->selectedText().size());
    const QTextCursor c = plain_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

QString TextBox::SelText() const {
    if (line_) return line_->selectedText();
    // The document marks line ends with the paragraph separator.
    return plain_->textCursor().selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
}

void TextBox::select(int start, int length) {
    const int n = int(last_.size());
    start = std::clamp(start, 0, n);
    length = std::clamp(length, 0, n - start);
    if (line_) {
        if (length > 0) line_->setSelection(start, length);
        else line_->setCursorPosition(start);
    } else {
        QTextCursor c = plain_->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        plain_->setTextCursor(c);
    }
}

void TextBox::setSelStart(int s) { select(s, 0); }

void TextBox::setSelLength(int n) { select(SelStart(), n); }

void TextBox::setSelText(const QString& t) {
    const int start = SelStart();
    const QPointer<TextBox> self(this);
    {
        const ScopedValue byCode(this, byCode_, true);
        throughQt([&] {
            if (line_) line_->insert(t);   // replaces the selection, if any
            else plain_->textCursor().insertText(t);
        });
    }
    if (!self) return;
    onTextChanged();
    if (self) select(start + int(t.size()), 0);
}

}  // namespace platform

#include "platform/widgets/mask_edit.h"

#include <QPointer>

#include <optional>

namespace platform {

namespace {

// Whether a character may stand at a position of mask character mc, as Qt decides it.
bool fits(QChar mc, QChar c) {
    switch (mc.unicode()) {
        case 'A': case 'a': return c.isLetter();
        case 'N': case 'n': return c.isLetterOrNumber();
        case 'X': case 'x': return c.isPrint() && !c.isSpace();
        case '9': case '0': return c.isNumber();
        case 'D': case 'd': return c.isNumber() && c.digitValue() > 0;
        case '#': return c.isNumber() || c == QLatin1Char('+') || c == QLatin1Char('-');
        case 'H': case 'h': return QStringLiteral("0123456789abcdefABCDEF").contains(c);
        case 'B': case 'b': return c == QLatin1Char('0') || c == QLatin1Char('1');
        default: return false;
    }
}

bool isMaskChar(QChar c) { return QStringLiteral("AaNnXx90DdHhBb#").contains(c); }

}  // namespace

MaskEdit::MaskEdit(QWidget* parent) : EditControl(parent) {}

// The positions of a mask, parsed as Qt parses it: the part before the first ';' is the mask;
// case marks and brackets take no position; '\' makes the next character a literal.
void MaskEdit::setMask(const QString& m) {
    const auto was = Mask();
    const QPointer<MaskEdit> self(this);
    const QString before = valueText(false);
    const bool hadMask = !slots_.isEmpty();
    mask_ = m;
    slots_.clear();
    const QString body = m.left(m.indexOf(QLatin1Char(';')) < 0 ? m.size() : m.indexOf(QLatin1Char(';')));
    bool escape = false;
    for (QChar c : body) {
        if (escape) {
            slots_.push_back({c, true});
            escape = false;
        } else if (c == QLatin1Char('\\')) {
            escape = true;
        } else if (QStringLiteral("<>!{}[]").contains(c)) {
            continue;
        } else {
            slots_.push_back({c, !isMaskChar(c)});
        }
    }
    applyMask(hadMask ? before : lineEdit()->text());
    if (self && Mask() != was) emit maskChanged(Mask());
}

void MaskEdit::setPromptChar(const QString& c) {
    const auto was = PromptChar();
    const QPointer<MaskEdit> self(this);
    const QString before = valueText(false);
    prompt_ = c.isEmpty() ? QLatin1Char(' ') : c.at(0);
    applyMask(before);
    if (self && PromptChar() != was) emit promptCharChanged(PromptChar());
}

// Gives the editor the mask with the prompt character, then the value laid out on it.
void MaskEdit::applyMask(const QString& value) {
    QString qtMask;
    if (!slots_.isEmpty()) {
        qtMask = mask_.left(mask_.indexOf(QLatin1Char(';')) < 0 ? mask_.size() : mask_.indexOf(QLatin1Char(';')));
        qtMask += QLatin1Char(';') + QString(prompt_);
    }
    {
        const QSignalBlocker block(lineEdit());
        lineEdit()->setInputMask(qtMask);
    }
    setEditorText(layOut(value), false);
}

// A value as the editor takes it: character by character on the mask's positions, so that a
// blank stays an empty position instead of letting the next characters slide into it. The
// value is read with its literals or without them (ClipText's form first); one that fits
// neither is left to the editor's own reading.
QString MaskEdit::layOut(const QString& value) const {
    if (slots_.isEmpty() || value.isEmpty()) return value;
    auto fill = [&](bool clipped) -> std::optional<QString> {
        QString out;
        qsizetype k = 0;
        const qsizetype n = value.size();
        for (const Slot& s : slots_) {
            if (s.literal) {
                out += s.ch;
                if (!clipped && k < n) {
                    if (value[k] != s.ch) return std::nullopt;
                    ++k;
                }
                continue;
            }
            if (k >= n) {
                out += prompt_;
                continue;
            }
            const QChar c = value[k++];
            if (c == QLatin1Char(' ') || c == prompt_) out += prompt_;
            else if (fits(s.ch, c)) out += c;
            else return std::nullopt;
        }
        if (k < n) return std::nullopt;
        return out;
    };
    if (auto r = fill(clipText_)) return *r;
    if (auto r = fill(!clipText_)) return *r;
    return value;
}

void MaskEdit::setClipText(bool c) {
    if (c == clipText_) return;
    clipText_ = c;
    emit clipTextChanged(c);
}

QString MaskEdit::Text() const { return lineEdit()->displayText(); }

void MaskEdit::setText(const QString& t) { setEditorText(layOut(t), false); }

QString MaskEdit::valueText(bool withoutLiterals) const {
    const QString shown = lineEdit()->displayText();
    if (slots_.isEmpty()) return lineEdit()->text();
    QString out;
    bool any = false;
    for (qsizetype i = 0; i < slots_.size() && i < shown.size(); ++i) {
        if (slots_[i].literal) {
            if (!withoutLiterals) out += shown[i];
        } else if (shown[i] == prompt_) {
            out += QLatin1Char(' ');
        } else {
            out += shown[i];
            any = true;
        }
    }
    if (!any) return {};
    while (out.endsWith(QLatin1Char(' '))) out.chop(1);
    return out;
}

void MaskEdit::editorEntered() {
    if (!slots_.isEmpty() && valueText(false).isEmpty()) lineEdit()->setCursorPosition(0);
}

QVariant MaskEdit::boundValue() const {
    const QString v = valueText(clipText_);
    return v.isEmpty() ? QVariant() : QVariant(v);
}

void MaskEdit::setBoundValue(const QVariant& v) {
    const QPointer<MaskEdit> self(this);
    setText(v.isValid() && !v.isNull() ? v.toString() : QString());
    if (self) setDataChanged(false);
}

}  // namespace platform

#pragma once
// The masked edit: a text box whose input follows a mask, such as "00000" for a postal code or
// "(0000) 0000000" for a phone number. The mask is written as Qt writes input masks (9 a digit
// required, 0 a digit permitted, A/a a letter, N/n a letter or digit, X/x any character, >
// and < for upper and lower case, \ before a literal mask character; every other character
// is a literal). Positions not yet filled show PromptChar, which replaces the prompt part that
// Qt's masks take after a ';'.
//
// Bound to a field, the box stores its text with the literal characters, or without them when
// ClipText is true; positions not filled are stored as blanks and trailing blanks are dropped,
// so a partly filled text comes back where it was. A text with no position filled stores NULL.
#include "platform/widgets/edit_control.h"

namespace platform {

class MaskEdit : public EditControl {
    Q_OBJECT
    Q_PROPERTY(QString Mask READ Mask WRITE setMask NOTIFY maskChanged)
    Q_PROPERTY(QString PromptChar READ PromptChar WRITE setPromptChar NOTIFY promptCharChanged)
    Q_PROPERTY(bool ClipText READ ClipText WRITE setClipText NOTIFY clipTextChanged)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY textChanged USER true)

public:
    explicit MaskEdit(QWidget* parent = nullptr);

    QString Mask() const { return mask_; }
    // Keeps what was entered, position by position, as far as the new mask takes it.
    void setMask(const QString& m);
    QString PromptChar() const { return QString(prompt_); }
    void setPromptChar(const QString& c);   // the first character; a blank when empty
    bool ClipText() const { return clipText_; }
    void setClipText(bool c);
    // As shown: literals and prompt characters included. Written, it takes the text with or
    // without the literals, with blanks or prompt characters for positions not filled.
    QString Text() const;
    void setText(const QString& t);

    // The text with or without its literals, blanks where nothing is filled and no trailing
    // blanks; empty when no position is filled. Without a mask, the text itself.
    QString valueText(bool withoutLiterals) const;

    bool isBindable() const override { return true; }
    QVariant boundValue() const override;
    void setBoundValue(const QVariant& v) override;

signals:
    void maskChanged(const QString& Mask);
    void promptCharChanged(const QString& PromptChar);
    void clipTextChanged(bool ClipText);
    void textChanged(const QString& Text);

protected:
    // An empty mask is typed from its first position, wherever the click or the focus put
    // the caret: typing at the end would go nowhere.
    void editorEntered() override;
    void editorTextChanged() override { emit textChanged(Text()); }

private:
    struct Slot {
        QChar ch;       // the mask character, or the literal
        bool literal;
    };
    void applyMask(const QString& value);
    QString layOut(const QString& value) const;
    QString mask_;
    QList<Slot> slots_;
    QChar prompt_ = QLatin1Char('_');
    bool clipText_ = false;
};

}  // namespace platform

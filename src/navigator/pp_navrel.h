#pragma once
// The navigator's property page "Selezione DB": a list of the form's data controls from which
// the developer picks the one the navigator drives, with that control's database and record
// source beside it; applying writes the picked name into the navigator's NomeDB.
//
// The page works on the first selected control only, and only through its published members,
// by name (NomeDB, TrovaDBControlli, LeggiDB), as a page of another library would. Its handlers
// catch nothing: a failing step ends the handler and the container shows the failure.
#include "platform/host/property_page.h"

namespace platform {
class Label;
class ListBox;
class TextBox;
}  // namespace platform

namespace navigator {

class ppNavrel : public platform::PropertyPage {
    Q_OBJECT

public:
    static constexpr const char* ProgId = "Tavrion.ppNavrel";
    static constexpr int WidthTwips = 5925;
    static constexpr int HeightTwips = 3495;

    explicit ppNavrel(QWidget* parent = nullptr);

    // Load: the navigator's NomeDB in Text1, and the list of its form's data controls afresh.
    void SelectionChange() override;
    // Apply: Text1 becomes the navigator's NomeDB.
    void ApplyRequest() override;
    // Choose: the clicked entry in Text1, its database and record source in Text2 and Text3.
    void List1_Click();

    platform::Label* lblNomeDB() const { return lblNomeDB_; }
    platform::TextBox* Text1() const { return text1_; }
    platform::ListBox* List1() const { return list1_; }
    platform::Label* Label1() const { return label1_; }
    platform::TextBox* Text2() const { return text2_; }
    platform::Label* Label2() const { return label2_; }
    platform::TextBox* Text3() const { return text3_; }

private:
    QObject* navigator() const;

    platform::Label* lblNomeDB_ = nullptr;
    platform::TextBox* text1_ = nullptr;
    platform::ListBox* list1_ = nullptr;
    platform::Label* label1_ = nullptr;
    platform::TextBox* text2_ = nullptr;
    platform::Label* label2_ = nullptr;
    platform::TextBox* text3_ = nullptr;
};

}  // namespace navigator

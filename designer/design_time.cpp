#include "design_time.h"

#include "property_sheet.h"
#include "task_menu.h"

#include "platform/host/units.h"
#include "platform/widgets/line.h"

#include <QDesignerFormEditorInterface>
#include <QDesignerPropertySheetExtension>
#include <QDesignerTaskMenuExtension>
#include <QEvent>
#include <QExtensionManager>
#include <QList>
#include <QPointer>

namespace tavrion_designer {

namespace {

// A line is drawn between X1, Y1 and X2, Y2 of its container, its widget only the box around
// them; Designer moves and stretches the box. The end points go with it: each to the side of
// the box it stood on.
class LineFollower : public QObject {
public:
    explicit LineFollower(platform::Line* line) : QObject(line), line_(line) { line->installEventFilter(this); }

    bool eventFilter(QObject*, QEvent* e) override {
        if ((e->type() == QEvent::Move || e->type() == QEvent::Resize) && !following_) follow();
        return false;
    }

private:
    // The box the line's own placing gives it (Line::place).
    QRect boxOfEnds() const {
        using platform::units::twipsToPixels;
        const int x1 = twipsToPixels(line_->X1()), y1 = twipsToPixels(line_->Y1());
        const int x2 = twipsToPixels(line_->X2()), y2 = twipsToPixels(line_->Y2());
        const int w = line_->BorderWidth();
        return {std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + w, std::abs(y2 - y1) + w};
    }

    void follow() {
        const QRect box = line_->geometry();
        if (box == boxOfEnds()) return;   // the line placed itself
        using platform::units::pixelsToTwips;
        const int w = line_->BorderWidth();
        const int left = pixelsToTwips(box.left()), right = pixelsToTwips(box.left() + std::max(0, box.width() - w));
        const int top = pixelsToTwips(box.top()), bottom = pixelsToTwips(box.top() + std::max(0, box.height() - w));
        const bool leftToRight = line_->X1() <= line_->X2(), topToBottom = line_->Y1() <= line_->Y2();
        following_ = true;
        line_->setX1(leftToRight ? left : right);
        line_->setX2(leftToRight ? right : left);
        line_->setY1(topToBottom ? top : bottom);
        line_->setY2(topToBottom ? bottom : top);
        following_ = false;
    }

    platform::Line* line_;
    bool following_ = false;
};

}  // namespace

void adaptForDesigner(QWidget* w) {
    if (auto* line = qobject_cast<platform::Line*>(w)) {
        line->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        new LineFollower(line);
    }
}

void registerExtensions(QDesignerFormEditorInterface* core) {
    static QList<QPointer<QExtensionManager>> told;
    QExtensionManager* manager = core->extensionManager();
    if (!manager || told.contains(manager)) return;
    told.removeAll(nullptr);
    told << manager;
    manager->registerExtensions(new PropertySheetFactory(core, manager), Q_TYPEID(QDesignerPropertySheetExtension));
    manager->registerExtensions(new TaskMenuFactory(manager), Q_TYPEID(QDesignerTaskMenuExtension));
}

}  // namespace tavrion_designer

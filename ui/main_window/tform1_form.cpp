// The main window's form: its controls as designed at 96 dpi, and their making.
#include "ui/main_window/tform1.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>

namespace {

using Kind = TForm1::ControlDesign::Kind;

// The second buttons stand in one column at the window's right edge.
constexpr QRect secondButtonAt(int top) { return {1282, top, 75, 25}; }

} // namespace

// clang-format off
const std::array<TForm1::ControlDesign, 33> TForm1::FormDesign = {{
    {"lbl1", Kind::Label, {402, 782, 45, 16}, "价格：", "Tahoma", 13, false, nullptr},
    {"lbl2", Kind::Label, {609, 786, 42, 13}, "", nullptr, 0, false, nullptr},
    {"lv1", Kind::Grid, {1, 0, 1275, 769}, "", nullptr, 0, false, nullptr},
    {"chk1", Kind::CheckBox, {10, 781, 97, 17}, "显示网格", nullptr, 0, false, &TForm1::chk1Click},
    {"btn1_close", Kind::Button, {1282, 775, 75, 25}, "关闭", nullptr, 0, false, &TForm1::btn1_closeClick},
    {"btn2_25S", Kind::Button, secondButtonAt(26), "25秒", nullptr, 0, false, nullptr, 5},
    {"btn_CostPrice", Kind::Button, {1282, 0, 75, 25}, "原价", nullptr, 0, false, &TForm1::btn_CostPriceClick},
    {"btn3_30S_", Kind::Button, secondButtonAt(52), "30秒", nullptr, 0, false, nullptr, 10},
    {"btn4_35S_", Kind::Button, secondButtonAt(78), "35秒", nullptr, 0, true, nullptr, 15},
    {"btn5_40S_", Kind::Button, secondButtonAt(156), "40秒", nullptr, 0, false, nullptr, 20},
    {"btn6_42S_", Kind::Button, secondButtonAt(182), "42秒", nullptr, 0, true, nullptr, 22},
    {"btn7_43S_", Kind::Button, secondButtonAt(208), "43秒", nullptr, 0, false, nullptr, 23},
    {"btn8_44s_", Kind::Button, secondButtonAt(234), "44秒", nullptr, 0, false, nullptr, 24},
    {"btn9_45S_", Kind::Button, secondButtonAt(260), "45秒", nullptr, 0, true, nullptr, 25},
    {"btn10_46S_", Kind::Button, secondButtonAt(286), "46秒", nullptr, 0, false, nullptr, 26},
    {"btn11_47S_", Kind::Button, secondButtonAt(312), "47秒", nullptr, 0, false, nullptr, 27},
    {"btn12_48S_", Kind::Button, secondButtonAt(338), "48秒", nullptr, 0, true, nullptr, 28},
    {"btn13_49S_", Kind::Button, secondButtonAt(364), "49秒", nullptr, 0, false, nullptr, 29},
    {"btn14_50S_", Kind::Button, secondButtonAt(390), "50秒", nullptr, 0, false, nullptr, 30},
    {"btn15_51S_", Kind::Button, secondButtonAt(416), "51秒", nullptr, 0, false, nullptr, 31},
    {"btn16_52s_", Kind::Button, secondButtonAt(442), "52秒", nullptr, 0, false, nullptr, 32},
    {"btn17_53S_", Kind::Button, secondButtonAt(468), "53秒", nullptr, 0, false, nullptr, 33},
    {"btn18_54S_", Kind::Button, secondButtonAt(494), "54秒", nullptr, 0, true, nullptr, 34},
    {"btn19_55S_", Kind::Button, secondButtonAt(520), "55秒", nullptr, 0, false, nullptr, 35},
    {"btn20_56S_", Kind::Button, secondButtonAt(546), "56秒", nullptr, 0, false, nullptr, 36},
    {"btn21_36S_", Kind::Button, secondButtonAt(104), "36秒", nullptr, 0, false, nullptr, 16},
    {"btn22_38S_", Kind::Button, secondButtonAt(130), "38秒", nullptr, 0, false, nullptr, 18},
    {"btn_Tag", Kind::Button, {529, 778, 74, 23}, "标记", nullptr, 0, false, &TForm1::btn_TagClick},
    {"edt1", Kind::Entry, {449, 779, 74, 21}, "", nullptr, 0, false, &TForm1::edt1Change},
    {"lst1", Kind::List, {1282, 577, 75, 192}, "", "微软雅黑", 11, false, nullptr},
    {"chk2", Kind::CheckBox, {657, 782, 97, 17}, "打标多选", nullptr, 0, false, &TForm1::chk2Click},
    {"btn_clear", Kind::Button, {753, 775, 75, 26}, "清空标记", nullptr, 0, false, &TForm1::btn_clearClick},
    {"BtnAbout", Kind::Button, {1201, 775, 75, 25}, "关于", nullptr, 0, false, &TForm1::BtnAboutClick},
}};
// clang-format on

namespace {

// Makes the bare widget for one design entry, owned by `parent`. The switch has a case for each
// Kind, and createControls() uses the result without a null check, so a new Kind needs a case here
// as well.
QWidget *createControl(Kind kind, QWidget *parent)
{
    switch (kind) {
    case Kind::Label: return new QLabel(parent);
    case Kind::Grid: return new QTableView(parent);
    case Kind::List: return new QListView(parent);
    case Kind::Entry: return new QLineEdit(parent);
    case Kind::CheckBox: return new QCheckBox(parent);
    case Kind::Button: return new QPushButton(parent);
    }
    return nullptr;
}

// Finds a control by object name and type among the form's direct children only, so a widget
// nested inside another control cannot be picked up by chance. The result is nullptr when either
// the name or the type does not match.
template <typename Widget>
Widget *childNamed(const QWidget &form, const char *name)
{
    return form.findChild<Widget *>(QLatin1String(name), Qt::FindDirectChildrenOnly);
}

} // namespace

// Each control is made as the form describes it, scaled to the screen, with its caption
// set once; what the grid, the summary list and the entry box need besides follows.
void TForm1::createControls()
{
    // The last control made that can take the focus, to which the next one is chained in the tab
    // order.
    QWidget *previous = nullptr;
    for (const ControlDesign &design : FormDesign) {
        QWidget *widget = createControl(design.kind, this);
        // The name is how the control is found again, by the lookups after this loop and by
        // addToolTips(), so it has to stay unique within the form.
        widget->setObjectName(QLatin1String(design.name));
        widget->setGeometry(m_scale(design.geometry));
        // A font is set only where the design departs from the window's. The copy starts from the
        // widget's own font, so an entry that is merely bold, such as btn4_35S_, keeps the family
        // and size it had.
        if (design.fontFamily || design.fontPixels || design.bold) {
            QFont font = widget->font();
            if (design.fontFamily)
                font.setFamily(QString::fromUtf8(design.fontFamily));
            // Pixel sizes go through the same scale as the geometry, so the text keeps its
            // proportion to its box.
            if (design.fontPixels)
                font.setPixelSize(m_scale(design.fontPixels));
            font.setBold(design.bold);
            widget->setFont(font);
        }
        const QString caption = QString::fromUtf8(design.caption);
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(caption);
        // QAbstractButton covers check boxes as well as push buttons, so both get their caption
        // and connection here. A check box uses toggled, which also fires when code changes its
        // state, while the others use clicked. Both signals carry a bool that the handlers, taking
        // no arguments, do not receive.
        if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            button->setText(caption);
            // The default baseRow of -1 marks a control with a handler of its own. For the button
            // captioned 25秒 the row is 25 - 20 = 5, so a click calls MyFun(5); the lambda keeps
            // its own copy of the row. Such entries have a null handler and must not reach the
            // branch below.
            if (design.baseRow >= 0) // a second button: the rises since its second
                connect(button, &QAbstractButton::clicked, this, [this, row = design.baseRow] { MyFun(row); });
            else
                connect(button, design.kind == Kind::CheckBox ? &QAbstractButton::toggled : &QAbstractButton::clicked,
                        this, design.handler);
        }
        // textChanged also fires when code sets the text, so the handler runs then too, not just
        // on typing.
        if (auto *entry = qobject_cast<QLineEdit *>(widget))
            connect(entry, &QLineEdit::textChanged, this, design.handler);
        // Labels take no focus and are left out of the chain. With the entries as they stand, lbl1
        // and lbl2 are skipped, lv1 becomes the first link, and chk1 and btn1_close follow it.
        // Reordering FormDesign therefore changes how Tab moves through the window.
        if (widget->focusPolicy() != Qt::NoFocus) {
            if (previous)
                setTabOrder(previous, widget);
            previous = widget;
        }
    }
    // Names and types here must agree with FormDesign, since a mismatch leaves the member null and
    // lbl2, for one, is dereferenced just below. The second buttons get no member: their clicks
    // carry the row, and other code finds them by name.
    lv1 = childNamed<QTableView>(*this, "lv1");
    lst1 = childNamed<QListView>(*this, "lst1");
    edt1 = childNamed<QLineEdit>(*this, "edt1");
    lbl1 = childNamed<QLabel>(*this, "lbl1");
    lbl2 = childNamed<QLabel>(*this, "lbl2");
    chk1 = childNamed<QCheckBox>(*this, "chk1");
    chk2 = childNamed<QCheckBox>(*this, "chk2");
    btn_Tag = childNamed<QPushButton>(*this, "btn_Tag");
    btn_clear = childNamed<QPushButton>(*this, "btn_clear");
    btn_CostPrice = childNamed<QPushButton>(*this, "btn_CostPrice");
    BtnAbout = childNamed<QPushButton>(*this, "BtnAbout");
    btn1_close = childNamed<QPushButton>(*this, "btn1_close");

    // The count label starts empty, its font at 8 points.
    QFont countFont = lbl2->font();
    // The label's design entry sets no font, so the loop left it alone. The size may be
    // fractional: a factor of 1.2 gives 9.6 points.
    countFont.setPointSizeF(8 * m_scale.factor());
    lbl2->setFont(countFont);
    // These come last, when the members are filled in and the controls have their geometry and
    // fonts.
    setUpGrid();
    setUpSummaryList();
    setUpEntryBox();
}

#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "ui/main_window/tform1.h"

#include <type_traits>
#include <vector>

// A command in the menu of `window` or of one of its widgets: a command may be another
// object's, offered there.
inline QAction *offeredAction(const QWidget &window, const QString &name)
{
    QList<const QWidget *> widgets = {&window};
    for (const QWidget *widget : window.findChildren<QWidget *>())
        widgets << widget;
    for (const QWidget *widget : widgets) {
        for (QAction *action : widget->actions()) {
            if (action->objectName() == name)
                return action;
        }
    }
    return nullptr;
}

// The main window's controls, found the way accessibility tools and people find them: by
// their object names. A missing control ends the test run.
template <typename T>
T *control(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QLatin1String(name));
    if constexpr (std::is_same_v<T, QAction>) {
        if (!found)
            found = offeredAction(window, QLatin1String(name));
    }
    if (!found)
        qFatal("no control named %s", name);
    return found;
}

struct FormControls {
    explicit FormControls(const QWidget &form)
        : lv1(control<QTableView>(form, "lv1")), lst1(control<QListView>(form, "lst1")),
          edt1(control<QLineEdit>(form, "edt1")), lbl1(control<QLabel>(form, "lbl1")),
          lbl2(control<QLabel>(form, "lbl2")), chk1(control<QCheckBox>(form, "chk1")),
          chk2(control<QCheckBox>(form, "chk2")), btn_Tag(control<QPushButton>(form, "btn_Tag")),
          btn_clear(control<QPushButton>(form, "btn_clear")),
          btn_CostPrice(control<QPushButton>(form, "btn_CostPrice")), BtnAbout(control<QPushButton>(form, "BtnAbout")),
          btn1_close(control<QPushButton>(form, "btn1_close"))
    {
    }

    QTableView *lv1;
    QListView *lst1;
    QLineEdit *edt1;
    QLabel *lbl1;
    QLabel *lbl2;
    QCheckBox *chk1;
    QCheckBox *chk2;
    QPushButton *btn_Tag;
    QPushButton *btn_clear;
    QPushButton *btn_CostPrice;
    QPushButton *BtnAbout;
    QPushButton *btn1_close;
};

// The second buttons, as the form describes them: each with its name and base row.
inline std::vector<TForm1::ControlDesign> secondButtons()
{
    std::vector<TForm1::ControlDesign> buttons;
    for (const TForm1::ControlDesign &design : TForm1::FormDesign) {
        if (design.baseRow >= 0)
            buttons.push_back(design);
    }
    return buttons;
}

// Runs the main window's command `action` and gives the window named `name` it shows, once
// it is on the screen; nullptr when none shows.
inline QWidget *windowShownBy(const QWidget &form, const char *action, const char *name)
{
    control<QAction>(form, action)->trigger();
    auto *window = form.findChild<QWidget *>(QLatin1String(name));
    return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

// The panel's controls as the GUI tests reach them: by object name. A name that
// is not there ends the test at once instead of a null pointer crashing it later.
#pragma once

#include <QLineEdit>
#include <QPushButton>

#include "gui/control_panel.h"

template <class T>
T* PanelChild(const TControl_Panel& panel, const char* name) {
  T* child = panel.findChild<T*>(name);
  if (child == nullptr) qFatal("the panel has no %s named %s", T::staticMetaObject.className(), name);
  return child;
}

inline QLineEdit* EditNamed(const TControl_Panel& panel, const char* name) {
  return PanelChild<QLineEdit>(panel, name);
}

inline QPushButton* ButtonNamed(const TControl_Panel& panel, const char* name) {
  return PanelChild<QPushButton>(panel, name);
}

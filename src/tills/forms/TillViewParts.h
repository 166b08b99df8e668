#pragma once
// The header of the two till viewers: "Till No." and "Cashiers Name".
#include <QString>

class QLayout;
class QLineEdit;
class QWidget;

QLayout* til_ViewerHeader(QWidget* parent, QLineEdit*& tillNo, QLineEdit*& name);

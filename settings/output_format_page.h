#pragma once
// The group " 输出格式设置 " with its buttons "读取" and "设置": the reader's keyboard output
// format chosen by radio buttons and check boxes, written to the reader and read back as text.
// Reading never changes the controls.

#include <QWidget>
#include <vector>

#include "link/session.h"

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class OutputFormatPage : public QWidget {
    Q_OBJECT
public:
    explicit OutputFormatPage(rfid::Session& session, QWidget* parent = nullptr);

public slots:
    void Button24Click();  // 设置
    void Button25Click();  // 读取

private:
    rfid::Session& session_;
    QGroupBox* GroupBox27;
    // In the order of the format code table and of the addition table.
    std::vector<QRadioButton*> formatButtons_;
    std::vector<QCheckBox*> additionBoxes_;
    QPushButton* Button25;
    QPushButton* Button24;
};

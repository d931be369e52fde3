#pragma once
// The window's dialogs (open, save, and a yes/no question), behind an interface so that tests
// answer them.

#include <QString>
#include <optional>

class QWidget;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The chosen file, or nullopt when the operator cancels. An empty filter shows every file.
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title,
                                            const QString& filter) = 0;
    // Exactly the name the operator typed: no extension is added.
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                            const QString& filter) = 0;
    // True when the operator answers yes; no is the default answer.
    virtual bool confirm(QWidget* parent, const QString& title, const QString& question) = 0;
    // The chosen folder, or nullopt when the operator cancels.
    virtual std::optional<QString> chooseFolder(QWidget* parent, const QString& title) = 0;

    // The file dialogs opening in `folder`, for a window that remembers where the operator last
    // was; a seam without folders answers as the plain ones do.
    virtual std::optional<QString> openFileIn(QWidget* parent, const QString& title,
                                              const QString& filter, const QString& folder) {
        static_cast<void>(folder);
        return openFile(parent, title, filter);
    }
    virtual std::optional<QString> saveFileIn(QWidget* parent, const QString& title,
                                              const QString& filter, const QString& folder) {
        static_cast<void>(folder);
        return saveFile(parent, title, filter);
    }
};

class QtDialogs final : public Dialogs {
public:
    std::optional<QString> openFile(QWidget* parent, const QString& title,
                                    const QString& filter) override;
    std::optional<QString> saveFile(QWidget* parent, const QString& title,
                                    const QString& filter) override;
    bool confirm(QWidget* parent, const QString& title, const QString& question) override;
    std::optional<QString> chooseFolder(QWidget* parent, const QString& title) override;
    std::optional<QString> openFileIn(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& folder) override;
    std::optional<QString> saveFileIn(QWidget* parent, const QString& title, const QString& filter,
                                      const QString& folder) override;
};

// The filter of both save actions, the log's and the console's.
inline const QString kTextFileFilter = QStringLiteral("文本文件(.txt) (*.txt)");
inline const QString kSaveTitle = QStringLiteral("保存接收数据！");

#ifndef VELDIRWATCH_H
#define VELDIRWATCH_H

#include <velbookmarks_export.h>

#include <QObject>
#include <QString>

#include <memory>

class VelDirWatchPrivate;

/// Watches files that may not exist yet, may be deleted, or may be replaced by
/// a rename (as every save through a temporary file does), and reports each
/// change with the path it was given. A burst of changes may be reported once.
class VELBOOKMARKS_EXPORT VelDirWatch : public QObject
{
    Q_OBJECT
public:
    explicit VelDirWatch(QObject *parent = nullptr);
    ~VelDirWatch() override;

    /// Starts watching path; the file need not exist.
    void addFile(const QString &path);
    void removeFile(const QString &path);
    bool contains(const QString &path) const;
    /// The file as it is now is the caller's own doing (a save, say): it is
    /// not reported; the next change to it is.
    void acknowledge(const QString &path);

Q_SIGNALS:
    void dirty(const QString &path);
    void created(const QString &path);
    void deleted(const QString &path);

protected:
    bool event(QEvent *event) override;

private:
    friend class VelDirWatchPrivate;
    std::unique_ptr<VelDirWatchPrivate> d;
};

#endif

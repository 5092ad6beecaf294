// The about box: program name, version and copyright from the build.
#pragma once
#include <QDialog>

class QLabel;

namespace dalvora {

// What the program's build says about itself.
struct ProjectRCVersion {
  QString ProductName;
  QString ProductVersion;
  QString LegalCopyright;
  QString SpecialBuild;
  static ProjectRCVersion OfThisProgram();
};

class DalvoraAboutDlg : public QDialog {
  Q_OBJECT
 public:
  explicit DalvoraAboutDlg(QWidget* parent = nullptr,
                           const ProjectRCVersion& version = ProjectRCVersion::OfThisProgram());
  QString VersionText() const;
  QString CopyrightText() const;
  QString SpecialBuildText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* version_;
  QLabel* copyright_;
  QLabel* special_;
};

}  // namespace dalvora

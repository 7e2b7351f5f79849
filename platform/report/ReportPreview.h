// The preview window of printed documents: pages, zoom, printing and saving as PDF.
// Open it through ShowReportPreview (Report.h).
#pragma once

#include <QDialog>
#include "platform/report/ReportDocument.h"

class QComboBox;
class QLabel;
class QScrollArea;
class ReportPageView;

class ReportPreviewWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewWindow(const ReportDocument& document, QWidget* parent = nullptr);
    // Takes the document's pages over instead of copying them.
    explicit ReportPreviewWindow(ReportDocument&& document, QWidget* parent = nullptr);

    const ReportDocument& document() const { return doc_; }
    int currentPage() const { return page_; }
    int pageCount() const { return doc_.pageCount(); }
    qreal zoom() const;

public slots:
    // Counts from 0; an index outside the document is brought to the nearest page.
    void showPage(int index);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(page_ - 1); }
    void nextPage() { showPage(page_ + 1); }
    void lastPage() { showPage(doc_.pageCount() - 1); }
    // 1.0 is the page's real size at the screen's logical resolution; the view gets the value
    // limited to 0.1 to 8.0.
    void setZoom(qreal factor);
    void printDocument();
    void savePdf();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void applyZoomChoice();
    void applyZoom(qreal factor);
    void updateStatus();
    // The window's own document, which `view_` refers to.
    ReportDocument doc_;
    int page_ = 0;
    // This and the next three pointers are null until build() runs; Qt's parent ownership deletes
    // the widgets.
    QScrollArea* scroll_ = nullptr;
    ReportPageView* view_ = nullptr;
    QComboBox* zoomBox_ = nullptr;
    QLabel* status_ = nullptr;
    // True while eventFilter fits the zoom, so that a viewport resize caused by the fit is not
    // handled again.
    bool ajustando_ = false;
};

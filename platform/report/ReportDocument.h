// The prepared pages of a report: every text, line, box, picture, bar code and
// chart at its place on its page, in pixels of 1/96 inch from the page's top
// left corner. Tests query it; the painter routines draw it on the screen, a
// printer or a PDF file.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

class QPainter;
class QPrinter;

// A failure of the report engine (a missing band or control, an unwritable file);
// its text is shown to the operator.
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

enum class ReportChartKind { Bar, Pie };

struct ReportItem {
    enum class Kind { Text, Line, Rect, Ellipse, Image, Barcode, Chart };
    Kind kind = Kind::Text;
    QString name;         // the control that printed it (empty for band borders)
    QString band;         // the band it was printed in
    QRectF rect;          // on the page, in 1/96 inch
    // Text
    QString text;
    QFont font;
    QColor color = Qt::black;
    QColor background;    // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    int angle = 0;        // text rotation, counter-clockwise degrees (0, 90, 180, 270)
    bool clip = false;    // the text is wider than its box: cut at the box's sides
    // Line, Rect, Ellipse (a line runs from rect.topLeft() to rect.bottomRight())
    qreal penWidth = 1;
    Qt::PenStyle penStyle = Qt::SolidLine;
    QColor brush;         // fill of boxes; invalid: none
    // Image
    QImage image;
    bool stretch = false, center = false, scaled = false;
    // Barcode / QR: a grid of modules, row by row, true = dark
    int moduleColumns = 0, moduleRows = 0;
    std::vector<bool> modules;
    // Chart
    ReportChartKind chartKind = ReportChartKind::Bar;
    QStringList chartLabels;
    std::vector<double> chartValues;
    QString chartTitle;

    bool isText() const { return kind == Kind::Text; }
};

struct ReportPage {
    QSizeF size;  // 1/96 inch
    std::vector<ReportItem> items;

    // The first text item whose text is `text` (exactly), or null.
    const ReportItem* findText(const QString& text) const;
    // The first item printed by the control `name`, or null.
    const ReportItem* findControl(const QString& name) const;
    std::vector<const ReportItem*> itemsOf(const QString& name) const;
    QStringList texts() const;
};

// The pages of a document. A short document keeps every page in memory; a long one (more
// than kEmMemoria pages) writes the pages already laid out to a temporary file of its own
// and reads back the page asked for, so that a report of any length takes memory that does
// not grow with its page count. Pictures and fonts, shared by the pages, are kept once.
//
// A reference got from operator[] (or an iterator) stays good until some other
// kCache pages of a long document have been read; the page being laid out, the last one,
// stays in memory. A copy of the pages is a copy of every page.
class ReportPages {
public:
    static constexpr size_t kEmMemoria = 64;
    static constexpr size_t kCache = 8;

    ReportPages();
    ~ReportPages();
    ReportPages(const ReportPages& other);
    ReportPages& operator=(const ReportPages& other);
    ReportPages(ReportPages&& other) noexcept;
    ReportPages& operator=(ReportPages&& other) noexcept;

    size_t size() const;
    bool empty() const { return size() == 0; }
    const ReportPage& operator[](size_t i) const;
    const ReportPage& at(size_t i) const;
    // A page to change: read back into memory and kept there (use patchText for many pages).
    ReportPage& operator[](size_t i);
    const ReportPage& front() const { return (*this)[0]; }
    const ReportPage& back() const { return (*this)[size() - 1]; }
    ReportPage& back() { return (*this)[size() - 1]; }
    void push_back(ReportPage page);
    // Changes the text of one item of a page, wherever the page is kept.
    void patchText(size_t page, size_t item, const QString& text);
    // Whether some page is kept in the temporary file (the document is long).
    bool spilled() const;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = ReportPage;
        using difference_type = std::ptrdiff_t;
        using pointer = const ReportPage*;
        using reference = const ReportPage&;
        const_iterator(const ReportPages* pages, size_t i) : pages_(pages), i_(i) {}
        reference operator*() const { return (*pages_)[i_]; }
        pointer operator->() const { return &(*pages_)[i_]; }
        const_iterator& operator++() { ++i_; return *this; }
        bool operator==(const const_iterator& o) const { return i_ == o.i_; }
        bool operator!=(const const_iterator& o) const { return i_ != o.i_; }
    private:
        const ReportPages* pages_;
        size_t i_;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    struct Store;
    std::unique_ptr<Store> d_;
};

struct ReportDocument {
    QString title;
    QString creator = QStringLiteral("Korva");  // the program that made the document
    QString author;                              // PDF metadata; empty: none
    QString subject;
    ReportPages pages;
    // The text-mode printing filter (a label or dot-matrix printer): printing sends the
    // texts as characters to the chosen printer's queue, not as a picture.
    bool textMode = false;

    int pageCount() const { return int(pages.size()); }
    QStringList texts() const;  // every text of every page, in order
    // Items printed by one control on every page, in print order (for a document that keeps
    // its pages in memory: the pointers of a long one last as the references above).
    std::vector<const ReportItem*> itemsOf(const QString& name) const;
    // Appends the pages of another document (a chained print job).
    void append(const ReportDocument& other);
};

// Draws one page onto a painter whose device has the given resolution (dots per inch).
// `origin` is where the page's top left corner goes, in device pixels.
void PaintReportPage(QPainter& painter, const ReportPage& page, qreal dpi, QPointF origin = {});
// A page as a picture at the given resolution (white background).
QImage RenderReportPage(const ReportDocument& doc, int pageIndex, qreal dpi = 96);
// Writes the document to a PDF file; throws ReportError with the reason.
void SaveReportPdf(const ReportDocument& doc, const QString& fileName);
// Writes the document as one HTML file: every page a box of its size, texts and
// lines in place, pictures, bar codes and charts as embedded PNG pictures.
void SaveReportHtml(const ReportDocument& doc, const QString& fileName);
// The text-mode printing filter: every text of a page at the character cell its box
// starts in (10 characters an inch, 6 lines an inch; a text lower than another by less
// than a line still gets the next line; right-aligned texts end at their box's right
// side, centred ones centre in it), lines, boxes and pictures left out.
// Lines end in CR LF, pages in a form feed; the characters are CP1252.
QStringList ReportPageAsText(const ReportPage& page);
QByteArray ReportDocumentAsText(const ReportDocument& doc);
// Prints the document on a printer already set up (copies, name, page range).
void PrintReportDocument(const ReportDocument& doc, QPrinter& printer);

// The pages of a report document, kept in memory while few and in a temporary file of the
// document's own once many.
#include "platform/report/ReportDocument.h"

#include <QDataStream>
#include <QHash>
#include <QTemporaryFile>
#include <deque>
#include <map>

// Holds each page either in its slot or in the temporary file, with a few pages read back kept in
// `cache`. Fonts and images stay in memory; the file holds only an index or a key for them, so a
// written page can be read only through the store that wrote it.
struct ReportPages::Store {
    // A page is in memory (`page`) or in the file at `offset` (`page` null).
    struct Slot {
        std::unique_ptr<ReportPage> page;
        qint64 offset = -1;
        // Texts changed after the page went to the file: item -> text.
        std::map<size_t, QString> patches;
    };
    std::deque<Slot> paginas;
    // Number of slots whose `page` is set. push_back compares it with kEmMemoria to decide when to
    // spill, so whatever fills or empties a slot must adjust it.
    size_t inMemory = 0;

    std::unique_ptr<QTemporaryFile> file;
    std::vector<QFont> fonts;
    QHash<QString, int> fontIndex;
    int lastFont = -1;
    std::map<qint64, QImage> images;

    // The pages read back lately, oldest first.
    struct Cached {
        size_t index;
        std::unique_ptr<ReportPage> page;
    };
    mutable std::deque<Cached> cache;

    // Returns the font's index in `fonts`, adding the font on first use. Items in a row with the
    // same font skip building the key. Indexes already in the file rely on `fonts` only growing.
    int fontOf(const QFont& f)
    {
        if (lastFont >= 0 && fonts[size_t(lastFont)] == f) return lastFont;
        const QString key = f.key();
        auto it = fontIndex.constFind(key);
        if (it == fontIndex.constEnd()) {
            fonts.push_back(f);
            it = fontIndex.insert(key, int(fonts.size()) - 1);
        }
        lastFont = it.value();
        return lastFont;
    }

    // Field order and integer widths must match read() exactly; a field changed on one side only
    // shifts everything after it.
    void write(QDataStream& out, const ReportPage& p)
    {
        out << p.size << quint32(p.items.size());
        for (const ReportItem& it : p.items) {
            out << qint32(it.kind) << it.name << it.band << it.rect << it.text << qint32(fontOf(it.font)) << it.color
                << it.background << qint32(it.alignment) << qint32(it.angle) << it.clip << it.penWidth << qint32(it.penStyle)
                << it.brush;
            // -1 marks an item without an image. Otherwise only the key goes to the file, and an
            // image shared by many items is held once in `images`.
            qint64 imageKey = -1;
            if (!it.image.isNull()) {
                imageKey = it.image.cacheKey();
                images.emplace(imageKey, it.image);
            }
            out << imageKey << it.stretch << it.center << it.scaled << qint32(it.moduleColumns) << qint32(it.moduleRows);
            // Eight modules to a byte, lowest bit first: 10 modules take (10 + 7) / 8 = 2 bytes,
            // and module 9 is bit 1 of byte 1. The count is written too, since 2 bytes could hold
            // 9 to 16 modules.
            QByteArray bits((qsizetype(it.modules.size()) + 7) / 8, '\0');
            for (size_t i = 0; i < it.modules.size(); ++i)
                if (it.modules[i]) bits[qsizetype(i / 8)] = char(bits[qsizetype(i / 8)] | (1 << (i % 8)));
            out << quint32(it.modules.size()) << bits << qint32(it.chartKind) << it.chartLabels << quint32(it.chartValues.size());
            for (double v : it.chartValues) out << v;
            out << it.chartTitle;
        }
    }

    // Rebuilds a page without changing its slot; the caller puts the result in the cache or back
    // into the slot.
    std::unique_ptr<ReportPage> read(const Slot& s) const
    {
        if (!file->seek(s.offset)) throw ReportError(QStringLiteral("Não foi possível ler as páginas do relatório."));
        QDataStream in(file.get());
        in.setVersion(QDataStream::Qt_6_0);
        auto p = std::make_unique<ReportPage>();
        quint32 n = 0;
        in >> p->size >> n;
        p->items.resize(n);
        for (ReportItem& it : p->items) {
            qint32 kind = 0, font = 0, alignment = 0, angle = 0, penStyle = 0, columns = 0, rows = 0, chartKind = 0;
            in >> kind >> it.name >> it.band >> it.rect >> it.text >> font >> it.color >> it.background >> alignment >> angle
               >> it.clip >> it.penWidth >> penStyle >> it.brush;
            it.kind = ReportItem::Kind(kind);
            it.font = fonts.at(size_t(font));
            it.alignment = Qt::Alignment(alignment);
            it.angle = angle;
            it.penStyle = Qt::PenStyle(penStyle);
            qint64 imageKey = -1;
            in >> imageKey >> it.stretch >> it.center >> it.scaled >> columns >> rows;
            if (imageKey != -1) it.image = images.at(imageKey);
            it.moduleColumns = columns;
            it.moduleRows = rows;
            quint32 nModules = 0, nValues = 0;
            QByteArray bits;
            in >> nModules >> bits >> chartKind >> it.chartLabels >> nValues;
            it.modules.resize(nModules);
            for (size_t i = 0; i < nModules; ++i) it.modules[i] = (bits[qsizetype(i / 8)] >> (i % 8)) & 1;
            it.chartKind = ReportChartKind(chartKind);
            it.chartValues.resize(nValues);
            for (double& v : it.chartValues) in >> v;
            in >> it.chartTitle;
        }
        if (in.status() != QDataStream::Ok) throw ReportError(QStringLiteral("Não foi possível ler as páginas do relatório."));
        // The file keeps the text as first written, so later changes are laid over it at each
        // read. An item number past the end is ignored.
        for (const auto& [item, text] : s.patches)
            if (item < p->items.size()) p->items[item].text = text;
        return p;
    }

    // Every page in memory but the last goes to the file.
    void spill()
    {
        if (!file) {
            file = std::make_unique<QTemporaryFile>();
            if (!file->open())
                throw ReportError(QStringLiteral("Não foi possível criar o arquivo temporário das páginas do relatório."));
        }
        // Reads move the file position, so writing first returns to the end, and pages already
        // stored keep their offsets.
        if (!file->seek(file->size())) throw ReportError(QStringLiteral("Não foi possível gravar as páginas do relatório."));
        QDataStream out(file.get());
        out.setVersion(QDataStream::Qt_6_0);
        // With 5 pages, i runs from 0 to 3 and page 4 stays in memory. Writing the test as i + 1
        // also copes with no pages, where size() - 1 would wrap around.
        for (size_t i = 0; i + 1 < paginas.size(); ++i) {
            Slot& s = paginas[i];
            if (!s.page) continue;
            // A page brought back for editing and spilled again is appended anew; its slot simply
            // moves to the new offset.
            s.offset = file->pos();
            write(out, *s.page);
            s.page.reset();
            --inMemory;
        }
        if (out.status() != QDataStream::Ok) throw ReportError(QStringLiteral("Não foi possível gravar as páginas do relatório."));
    }

    // The reference lasts only until the page is spilled, forgotten or pushed out of the cache by
    // later reads, so don't hold it across other page accesses. Though const, this moves the file
    // position and changes the cache.
    const ReportPage& page(size_t i) const
    {
        const Slot& s = paginas.at(i);
        if (s.page) return *s.page;
        for (const Cached& c : cache)
            if (c.index == i) return *c.page;
        if (cache.size() >= kCache) cache.pop_front();
        cache.push_back({i, read(s)});
        return *cache.back().page;
    }

    void forget(size_t i)
    {
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->index == i) {
                cache.erase(it);
                return;
            }
    }
};

ReportPages::ReportPages() : d_(std::make_unique<Store>()) {}
ReportPages::~ReportPages() = default;
// The source gets a fresh empty store because size() and the other methods use `d_` without
// testing it.
ReportPages::ReportPages(ReportPages&& other) noexcept : d_(std::move(other.d_)) { other.d_ = std::make_unique<Store>(); }
ReportPages& ReportPages::operator=(ReportPages&& other) noexcept
{
    std::swap(d_, other.d_);
    return *this;
}
// Goes page by page, so the copy spills by its own count into its own file.
ReportPages::ReportPages(const ReportPages& other) : ReportPages()
{
    for (size_t i = 0; i < other.size(); ++i) push_back(other[i]);
}
ReportPages& ReportPages::operator=(const ReportPages& other)
{
    if (this != &other) {
        // If the copy throws, this object still has its old pages.
        ReportPages copy(other);
        std::swap(d_, copy.d_);
    }
    return *this;
}

size_t ReportPages::size() const { return d_->paginas.size(); }

const ReportPage& ReportPages::operator[](size_t i) const { return d_->page(i); }

const ReportPage& ReportPages::at(size_t i) const
{
    if (i >= size()) throw std::out_of_range("ReportPages::at");
    return d_->page(i);
}

ReportPage& ReportPages::operator[](size_t i)
{
    Store::Slot& s = d_->paginas.at(i);
    if (!s.page) {
        // read() has already applied the patches; left in place, they would overwrite newer edits
        // after the next spill. The cached copy is dropped for a like reason: it would come back
        // without the edits.
        s.page = d_->read(s);
        s.patches.clear();
        ++d_->inMemory;
        d_->forget(i);
    }
    return *s.page;
}

void ReportPages::push_back(ReportPage page)
{
    // Spilling comes before adding, so the page that was last until now stays in memory beside the
    // new one.
    if (d_->inMemory >= kEmMemoria) d_->spill();
    Store::Slot s;
    s.page = std::make_unique<ReportPage>(std::move(page));
    d_->paginas.push_back(std::move(s));
    ++d_->inMemory;
}

void ReportPages::patchText(size_t page, size_t item, const QString& text)
{
    Store::Slot& s = d_->paginas.at(page);
    if (s.page) {
        if (item < s.page->items.size()) s.page->items[item].text = text;
        return;
    }
    // Changes the text without reading the page back. A second patch of the same item replaces the
    // first, and forgetting the cached copy makes the next access read the page with the patch.
    s.patches[item] = text;
    d_->forget(page);
}

bool ReportPages::spilled() const { return d_->file != nullptr; }

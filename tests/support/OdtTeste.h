// Small OpenDocument text files for tests: a package with the mimetype first and stored,
// a manifest, and the content.xml (and styles.xml) given; read back with the document engine.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <zip.h>

namespace odtteste {

inline QByteArray Conteudo(const QString& corpo)
{
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                           "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                           "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                           "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" office:version=\"1.2\">"
                           "<office:body><office:text>")
            + corpo + QStringLiteral("</office:text></office:body></office:document-content>"))
        .toUtf8();
}

// A paragraph per text given (already XML).
inline QString Paragrafos(const QStringList& xml)
{
    QString out;
    for (const QString& p : xml) out += QStringLiteral("<text:p>") + p + QStringLiteral("</text:p>");
    return out;
}

// Writes the package; `content` is the whole content.xml.
inline void Grava(const QString& arquivo, const QByteArray& content, const QByteArray& styles = QByteArray())
{
    QFile::remove(arquivo);
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &erro);
    if (!z) throw std::runtime_error("zip_open");
    static const QByteArray mimetype("application/vnd.oasis.opendocument.text");
    static const QByteArray manifest(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><manifest:manifest "
        "xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>");
    // Kept alive until zip_close.
    const QByteArray partes[] = {mimetype, manifest, content, styles};
    const char* nomes[] = {"mimetype", "META-INF/manifest.xml", "content.xml", "styles.xml"};
    for (int i = 0; i < 4; ++i) {
        if (i == 3 && styles.isEmpty()) continue;
        zip_source_t* s = zip_source_buffer(z, partes[i].constData(), static_cast<zip_uint64_t>(partes[i].size()), 0);
        const zip_int64_t idx = zip_file_add(z, nomes[i], s, ZIP_FL_OVERWRITE);
        if (idx < 0) throw std::runtime_error("zip_file_add");
        if (i == 0) zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) throw std::runtime_error("zip_close");
}

// One entry of a package as it is stored.
inline QByteArray Entrada(const QString& arquivo, const char* nome)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z) return {};
    QByteArray out;
    if (zip_file_t* f = zip_fopen(z, nome, 0)) {
        char buf[8192];
        zip_int64_t n;
        while ((n = zip_fread(f, buf, sizeof buf)) > 0) out.append(buf, static_cast<int>(n));
        zip_fclose(f);
    }
    zip_close(z);
    return out;
}

// The name of the first entry and whether it is stored uncompressed.
inline std::pair<QString, bool> PrimeiraEntrada(const QString& arquivo)
{
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z) return {};
    zip_stat_t st;
    zip_stat_init(&st);
    std::pair<QString, bool> r;
    if (zip_stat_index(z, 0, 0, &st) == 0) r = {QString::fromUtf8(st.name), st.comp_method == ZIP_CM_STORE};
    zip_close(z);
    return r;
}

}  // namespace odtteste

#include "platform/DocumentoTexto.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <unordered_set>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <zip.h>

#include "platform/Exceptions.h"
#include "platform/LeituraXml.h"

namespace {

const xmlChar* const kTextoNs = reinterpret_cast<const xmlChar*>("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
// Stands in the merged text of a paragraph for an element that is not text (a blank run, a
// tab, a line break, a nested paragraph): nothing is found across it.
const QChar kFronteira(0x0001);

bool ehTexto(const xmlNode* n, const char* nome)
{
    return n && n->type == XML_ELEMENT_NODE && n->ns && xmlStrEqual(n->ns->href, kTextoNs)
           && xmlStrEqual(n->name, reinterpret_cast<const xmlChar*>(nome));
}

bool ehParagrafo(const xmlNode* n) { return ehTexto(n, "p") || ehTexto(n, "h"); }

QString conteudo(const xmlNode* n)
{
    return n->content ? QString::fromUtf8(reinterpret_cast<const char*>(n->content)) : QString();
}

void defineConteudo(xmlNode* n, const QString& texto)
{
    const QByteArray u = texto.toUtf8();
    xmlNodeSetContent(n, reinterpret_cast<const xmlChar*>(u.constData()));
}

// Links `novo` right after `ref` (without the merging of neighbouring text nodes that the
// library's own insertion does, which would lose track of the inserted nodes).
void inserirDepois(xmlNode* ref, xmlNode* novo)
{
    novo->parent = ref->parent;
    novo->doc = ref->doc;
    novo->prev = ref;
    novo->next = ref->next;
    if (ref->next)
        ref->next->prev = novo;
    else if (ref->parent)
        ref->parent->last = novo;
    ref->next = novo;
}

// One piece of a paragraph's merged text: a text node, or an element shown as a boundary.
struct Peca {
    xmlNode* no;
    QString texto;
    bool ehTexto;
};

// Text this engine put in is never searched again: it shows as a boundary.
void colhePecas(xmlNode* pai, std::vector<Peca>& pecas, const std::unordered_set<const xmlNode*>& inseridos)
{
    for (xmlNode* n = pai->children; n; n = n->next) {
        if (inseridos.count(n)) {
            pecas.push_back({n, QString(kFronteira), false});
        } else if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            pecas.push_back({n, conteudo(n), true});
        } else if (n->type == XML_ELEMENT_NODE) {
            if (ehParagrafo(n) || ehTexto(n, "s") || ehTexto(n, "tab") || ehTexto(n, "line-break"))
                pecas.push_back({n, QString(kFronteira), false});
            else
                colhePecas(n, pecas, inseridos);
        }
    }
}

void colheParagrafos(xmlNode* n, std::vector<xmlNode*>& out)
{
    for (; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE) continue;
        if (ehParagrafo(n)) out.push_back(n);
        colheParagrafos(n->children, out);
    }
}

xmlNs* espacoTexto(xmlDoc* doc, xmlNode* perto)
{
    xmlNs* ns = xmlSearchNsByHref(doc, perto, kTextoNs);
    if (!ns) ns = xmlSearchNsByHref(doc, xmlDocGetRootElement(doc), kTextoNs);
    return ns;
}

// The nodes that show `valor`: text, line breaks for "\n" (or "\r", "\r\n"), tabs, and runs of
// blanks as the format keeps them (a single blank after a character stays a blank).
std::vector<xmlNode*> nosDoValor(xmlDoc* doc, xmlNs* ns, const QString& valor)
{
    std::vector<xmlNode*> nos;
    QString pendente;
    auto fechaTexto = [&] {
        if (pendente.isEmpty()) return;
        const QByteArray u = pendente.toUtf8();
        nos.push_back(xmlNewDocText(doc, reinterpret_cast<const xmlChar*>(u.constData())));
        pendente.clear();
    };
    auto elemento = [&](const char* nome) {
        fechaTexto();
        xmlNode* e = xmlNewDocNode(doc, ns, reinterpret_cast<const xmlChar*>(nome), nullptr);
        nos.push_back(e);
        return e;
    };
    bool aposCaractere = false;
    for (int i = 0; i < valor.size(); ++i) {
        const QChar c = valor.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < valor.size() && valor.at(i + 1) == QLatin1Char('\n')) ++i;
            elemento("line-break");
            aposCaractere = false;
        } else if (c == QLatin1Char('\t')) {
            elemento("tab");
            aposCaractere = false;
        } else if (c == QLatin1Char(' ')) {
            int n = 1;
            while (i + n < valor.size() && valor.at(i + n) == QLatin1Char(' ')) ++n;
            i += n - 1;
            if (aposCaractere) {
                pendente += QLatin1Char(' ');
                --n;
            }
            if (n > 0) {
                xmlNode* s = elemento("s");
                if (n > 1) xmlNewNsProp(s, ns, reinterpret_cast<const xmlChar*>("c"), reinterpret_cast<const xmlChar*>(QByteArray::number(n).constData()));
            }
            aposCaractere = false;
        } else {
            pendente += c;
            aposCaractere = true;
        }
    }
    fechaTexto();
    return nos;
}

struct Parte {
    QString nome;
    xmlDoc* doc = nullptr;
    bool alterada = false;
    std::vector<xmlNode*> paragrafos;
};

// The largest part of a package read: a document's content.xml or styles.xml above it is
// refused (its reading stops just past the limit).
constexpr qsizetype kTamanhoMaximoParte = 64 * 1024 * 1024;

QByteArray leEntrada(zip_t* z, const char* nome, bool& achou)
{
    achou = false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat(z, nome, 0, &st) != 0) return {};
    zip_file_t* f = zip_fopen(z, nome, 0);
    if (!f) return {};
    QByteArray dados;
    char buf[65536];
    zip_int64_t n = 0;
    while (dados.size() <= kTamanhoMaximoParte && (n = zip_fread(f, buf, sizeof buf)) > 0) dados.append(buf, static_cast<int>(n));
    zip_fclose(f);
    achou = n >= 0;
    return dados;
}

}  // namespace

struct TDocumentoTexto::Impl {
    QString origem;
    std::vector<Parte> partes;  // content.xml first
    // Where the next "replace the next occurrence" starts: paragraph of content.xml and the
    // last node of the previous replacement (null: the start of that paragraph).
    size_t paragrafoCursor = 0;
    xmlNode* marcaCursor = nullptr;
    // The nodes of the replacements made.
    std::unordered_set<const xmlNode*> inseridos;

    ~Impl() { limpa(); }
    void limpa()
    {
        for (Parte& p : partes)
            if (p.doc) xmlFreeDoc(p.doc);
        partes.clear();
        origem.clear();
        paragrafoCursor = 0;
        marcaCursor = nullptr;
        inseridos.clear();
    }

    // Replaces [ini, fim) of the merged text of `pecas` by `valor`; returns the last node of
    // the replacement (the cursor's new mark).
    xmlNode* substitui(xmlDoc* doc, const std::vector<Peca>& pecas, const std::vector<int>& inicios, int ini, int fim,
                       const QString& valor)
    {
        const size_t a = pecaEm(inicios, ini);
        const size_t b = pecaEm(inicios, fim - 1);
        xmlNode* noA = pecas[a].no;
        // The nodes as they are now: a later occurrence of the same paragraph may already
        // have cut them short.
        const QString prefixo = conteudo(noA).left(ini - inicios[a]);
        const QString sufixo = conteudo(pecas[b].no).mid(fim - inicios[b]);
        defineConteudo(noA, prefixo);
        xmlNode* ultimo = noA;
        for (xmlNode* n : nosDoValor(doc, espacoTexto(doc, noA), valor)) {
            inserirDepois(ultimo, n);
            inseridos.insert(n);
            ultimo = n;
        }
        if (a == b) {
            if (!sufixo.isEmpty()) {
                const QByteArray u = sufixo.toUtf8();
                inserirDepois(ultimo, xmlNewDocText(doc, reinterpret_cast<const xmlChar*>(u.constData())));
            }
        } else {
            for (size_t i = a + 1; i < b; ++i)
                if (pecas[i].ehTexto) defineConteudo(pecas[i].no, QString());
            defineConteudo(pecas[b].no, sufixo);
        }
        return ultimo;
    }

    // The piece that holds position `pos` of the merged text (empty pieces hold nothing).
    static size_t pecaEm(const std::vector<int>& inicios, int pos)
    {
        const auto it = std::upper_bound(inicios.begin(), inicios.end(), pos);
        return it == inicios.begin() ? 0 : static_cast<size_t>(it - inicios.begin() - 1);
    }

    // Replaces, in one pass over the text node `no`, the occurrences at the offsets `relativos`
    // (ascending, of the node's text, each `tamanho` long) by `valor`: the node keeps the text
    // before the first, and the values and the texts between them follow it.
    void substituiNaPeca(xmlDoc* doc, xmlNode* no, const std::vector<int>& relativos, int tamanho, const QString& valor)
    {
        const QString atual = conteudo(no);
        defineConteudo(no, atual.left(relativos.front()));
        xmlNs* ns = espacoTexto(doc, no);
        xmlNode* ultimo = no;
        for (size_t k = 0; k < relativos.size(); ++k) {
            for (xmlNode* n : nosDoValor(doc, ns, valor)) {
                inserirDepois(ultimo, n);
                inseridos.insert(n);
                ultimo = n;
            }
            const int de = relativos[k] + tamanho;
            const int ate = k + 1 < relativos.size() ? relativos[k + 1] : static_cast<int>(atual.size());
            if (ate > de) {
                const QByteArray u = atual.mid(de, ate - de).toUtf8();
                xmlNode* t = xmlNewDocText(doc, reinterpret_cast<const xmlChar*>(u.constData()));
                inserirDepois(ultimo, t);
                ultimo = t;
            }
        }
    }

    static void juntaPecas(const std::vector<Peca>& pecas, QString& texto, std::vector<int>& inicios)
    {
        texto.clear();
        inicios.clear();
        for (const Peca& p : pecas) {
            inicios.push_back(texto.size());
            texto += p.texto;
        }
    }
};

TDocumentoTexto::TDocumentoTexto() : d(std::make_unique<Impl>()) {}
TDocumentoTexto::~TDocumentoTexto() = default;

bool TDocumentoTexto::Aberto() const { return !d->partes.empty(); }

void TDocumentoTexto::Fechar() { d->limpa(); }

void TDocumentoTexto::Abrir(const QString& arquivo)
{
    Fechar();
    if (!QFileInfo(arquivo).isFile()) throw EKorva(QStringLiteral("Arquivo não encontrado: ") + arquivo);
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(arquivo).constData(), ZIP_RDONLY, &erro);
    if (!z) throw EKorva(QStringLiteral("O arquivo não é um documento de texto (ODF): ") + arquivo);
    bool achou = false;
    const QByteArray tipo = leEntrada(z, "mimetype", achou).trimmed();
    if (!achou || !tipo.startsWith("application/vnd.oasis.opendocument.text")) {
        zip_close(z);
        throw EKorva(QStringLiteral("O arquivo não é um documento de texto (ODF): ") + arquivo);
    }
    for (const char* nome : {"content.xml", "styles.xml"}) {
        const QByteArray xml = leEntrada(z, nome, achou);
        if (!achou) {
            if (qstrcmp(nome, "content.xml") == 0) {
                zip_close(z);
                Fechar();
                throw EKorva(QStringLiteral("Documento sem conteúdo: ") + arquivo);
            }
            continue;
        }
        // Data only, as any XML from outside: no network, no DTD, no entity substitution, and
        // a document type declaration refused.
        LeituraXml lido = LerDocumentoXml(xml, kTamanhoMaximoParte, true);
        if (!lido.doc) {
            zip_close(z);
            Fechar();
            throw EKorva(QStringLiteral("Documento com XML inválido (%1, %2): ").arg(QString::fromLatin1(nome), lido.erro) + arquivo);
        }
        Parte p;
        p.nome = QString::fromLatin1(nome);
        p.doc = lido.doc.release();
        colheParagrafos(xmlDocGetRootElement(p.doc), p.paragrafos);
        d->partes.push_back(std::move(p));
    }
    zip_close(z);
    d->origem = arquivo;
}

int TDocumentoTexto::SubstituirTodos(const QString& texto, const QString& valor)
{
    if (texto.isEmpty()) return 0;
    int total = 0;
    for (Parte& parte : d->partes)
        for (xmlNode* par : parte.paragrafos) {
            std::vector<Peca> pecas;
            colhePecas(par, pecas, d->inseridos);
            QString junto;
            std::vector<int> inicios;
            Impl::juntaPecas(pecas, junto, inicios);
            std::vector<int> achados;
            for (int i = junto.indexOf(texto); i >= 0; i = junto.indexOf(texto, i + texto.size())) achados.push_back(i);
            // From the last to the first: the offsets of the earlier ones stay valid. The
            // occurrences inside one text node are replaced in one pass over it, so that the
            // work stays linear in the paragraph however many there are.
            const int tamanho = static_cast<int>(texto.size());
            for (size_t k = achados.size(); k > 0;) {
                const int ini = achados[k - 1];
                const size_t a = Impl::pecaEm(inicios, ini);
                if (!pecas[a].ehTexto || Impl::pecaEm(inicios, ini + tamanho - 1) != a) {
                    d->substitui(parte.doc, pecas, inicios, ini, ini + tamanho, valor);
                    --k;
                    continue;
                }
                size_t j = k - 1;
                while (j > 0 && achados[j - 1] >= inicios[a]) --j;
                std::vector<int> relativos;
                relativos.reserve(k - j);
                for (size_t i = j; i < k; ++i) relativos.push_back(achados[i] - inicios[a]);
                d->substituiNaPeca(parte.doc, pecas[a].no, relativos, tamanho, valor);
                k = j;
            }
            if (!achados.empty()) {
                parte.alterada = true;
                total += static_cast<int>(achados.size());
            }
        }
    return total;
}

bool TDocumentoTexto::SubstituirProximo(const QString& texto, const QString& valor)
{
    if (texto.isEmpty() || d->partes.empty()) return false;
    Parte& parte = d->partes.front();
    for (size_t p = d->paragrafoCursor; p < parte.paragrafos.size(); ++p) {
        std::vector<Peca> pecas;
        colhePecas(parte.paragrafos[p], pecas, d->inseridos);
        size_t primeira = 0;
        if (p == d->paragrafoCursor && d->marcaCursor) {
            for (size_t i = 0; i < pecas.size(); ++i)
                if (pecas[i].no == d->marcaCursor) {
                    primeira = i + 1;
                    break;
                }
        }
        std::vector<Peca> resto(pecas.begin() + static_cast<long>(primeira), pecas.end());
        QString junto;
        std::vector<int> inicios;
        Impl::juntaPecas(resto, junto, inicios);
        const int i = junto.indexOf(texto);
        if (i < 0) continue;
        xmlNode* ultimo = d->substitui(parte.doc, resto, inicios, i, i + texto.size(), valor);
        parte.alterada = true;
        d->paragrafoCursor = p;
        d->marcaCursor = ultimo;
        return true;
    }
    return false;
}

void TDocumentoTexto::SalvarComo(const QString& arquivo)
{
    if (!Aberto()) throw EKorva(QStringLiteral("Nenhum documento aberto."));
    const QFileInfo destino(arquivo);
    const QString temporario = destino.absolutePath() + QStringLiteral("/.") + destino.fileName() + QStringLiteral(".gravando");
    QFile::remove(temporario);
    if (!QFile::copy(d->origem, temporario)) throw EKorva(QStringLiteral("Não foi possível gravar o documento: ") + arquivo);
    // A filled document carries personal data (a contract: names, CPF, RG, addresses):
    // only the program's user reads it.
    QFile::setPermissions(temporario, QFile::ReadOwner | QFile::WriteOwner);
    auto falha = [&](const QString& motivo) {
        QFile::remove(temporario);
        throw EKorva(QStringLiteral("Não foi possível gravar o documento: ") + arquivo + QStringLiteral("\n") + motivo);
    };
    int erro = 0;
    zip_t* z = zip_open(QFile::encodeName(temporario).constData(), 0, &erro);
    if (!z) falha(QStringLiteral("pacote ilegível"));
    std::vector<QByteArray> dados;  // alive until the package is closed
    dados.reserve(d->partes.size());
    for (const Parte& p : d->partes) {
        if (!p.alterada) continue;
        xmlChar* buf = nullptr;
        int tam = 0;
        xmlDocDumpMemoryEnc(p.doc, &buf, &tam, "UTF-8");
        if (!buf) {
            zip_discard(z);
            falha(QStringLiteral("XML não gerado"));
        }
        dados.emplace_back(reinterpret_cast<const char*>(buf), tam);
        xmlFree(buf);
        zip_source_t* fonte = zip_source_buffer(z, dados.back().constData(), static_cast<zip_uint64_t>(dados.back().size()), 0);
        const QByteArray nome = p.nome.toUtf8();
        const zip_int64_t idx = fonte ? zip_file_add(z, nome.constData(), fonte, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            if (fonte) zip_source_free(fonte);
            const QString motivo = QString::fromUtf8(zip_strerror(z));
            zip_discard(z);
            falha(motivo);
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(z) != 0) {
        const QString motivo = QString::fromUtf8(zip_strerror(z));
        zip_discard(z);
        falha(motivo);
    }
    if (QFileInfo::exists(arquivo) && !QFile::remove(arquivo)) falha(QStringLiteral("o arquivo existente não pôde ser substituído"));
    if (!QFile::rename(temporario, arquivo)) falha(QStringLiteral("o arquivo não pôde ser renomeado"));
}

QString TDocumentoTexto::Texto() const
{
    if (d->partes.empty()) return {};
    QStringList paragrafos;
    std::function<void(xmlNode*, QString&)> anda = [&](xmlNode* pai, QString& out) {
        for (xmlNode* n = pai->children; n; n = n->next) {
            if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
                out += conteudo(n);
            } else if (ehTexto(n, "s")) {
                xmlChar* c = xmlGetNsProp(n, reinterpret_cast<const xmlChar*>("c"), kTextoNs);
                const int q = c ? QByteArray(reinterpret_cast<const char*>(c)).toInt() : 1;
                if (c) xmlFree(c);
                out += QString(qMax(q, 1), QLatin1Char(' '));
            } else if (ehTexto(n, "tab")) {
                out += QLatin1Char('\t');
            } else if (ehTexto(n, "line-break")) {
                out += QLatin1Char('\n');
            } else if (n->type == XML_ELEMENT_NODE && !ehParagrafo(n)) {
                anda(n, out);
            }
        }
    };
    for (xmlNode* p : d->partes.front().paragrafos) {
        QString t;
        anda(p, t);
        paragrafos << t;
    }
    return paragrafos.join(QLatin1Char('\n'));
}

std::function<bool(const QString&)>& MostrarDocumentoHook()
{
    static std::function<bool(const QString&)> hook = [](const QString& arquivo) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
    };
    return hook;
}

bool MostrarDocumento(const QString& arquivo)
{
    auto& hook = MostrarDocumentoHook();
    return hook ? hook(arquivo) : false;
}

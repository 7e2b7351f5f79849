/*
 * Turns a cStat into the text shown to the operator and decides which answers count as a
 * registered cancellation or letter. The table is built once, on the first lookup: rows of the
 * embedded resource are filtered by kFaixas and given their rejection prefix, then kProprios is
 * laid over them. The three yes-or-no rules at the end do not consult the table.
 */
#include "fiscal/StatusNFe.h"

#include <QFile>
#include <QHash>
#include <QStringList>

// The table's resource, compiled into this static library.
static void iniciarRecursoStatusNFe() { Q_INIT_RESOURCE(StatusNFe); }

namespace {

// The codes of the table, as ranges.
const int kFaixas[][2] = {
    {100, 112}, {124, 124}, {128, 128}, {135, 140}, {142, 142}, {150, 151}, {200, 299}, {401, 407}, {409, 411},
    {420, 420}, {450, 454}, {478, 478}, {502, 565}, {567, 580}, {587, 599}, {601, 635}, {650, 651}, {653, 658},
    {660, 663}, {678, 691}, {700, 721}, {723, 743}, {745, 746}, {748, 760}, {762, 796}, {999, 999},
};

// The program's own wording of the common answers.
const struct {
    int codigo;
    const char* texto;
} kProprios[] = {
    {100, "Autorizado o uso da NF-e "},
    {101, "Cancelamento de NF-e homologado"},
    {102, "Inutilização de número homologado"},
    {103, "Lote recebido com sucesso"},
    {104, "Lote processado"},
    {105, "Lote em processamento"},
    {107, "Serviço em Operação"},
    {108, "Serviço Paralisado Momentaneamente (curto prazo)"},
    {109, "Serviço Paralisado sem Previsão"},
    {110, "Uso Denegado"},
    {128, "Lote de Evento Processado"},
    {135, "Evento registrado e vinculado a NF-e"},
    {136, "Evento registrado, mas não vinculado a NF-e"},
    {150, "Autorizado o uso da NF-e, autorização fora de prazo"},
    {151, "Cancelamento de NF-e homologado fora de prazo"},
    {200, "NFe Status = Rejeitada"},
    {204, "Rejeição: Duplicidade de NF-e"},
    {613, "Rejeição: Chave de Acesso difere da existente em BD"},
    {620, "Rejeição: Chave de Acesso difere da existente em BD"},
    {784, "Rejeição: NFC-e não permite o evento de Carta de Correçãov"},
    {999, "Rejeição: Erro não catalogado (informar a mensagem de erro capturado no tratamento da exceção)"},
};

bool naFaixa(int c)
{
    for (const auto& f : kFaixas)
        if (c >= f[0] && c <= f[1]) return true;
    return false;
}

const QHash<int, QString>& tabela()
{
    // The lambda runs on the first call only and the result is kept for the program's life, so
    // later lookups read no file.
    static const QHash<int, QString> t = [] {
        QHash<int, QString> r;
        // Must come before the open: resources inside a static library are not registered by
        // themselves, and without this the open would fail quietly and leave only the texts of
        // kProprios.
        iniciarRecursoStatusNFe();
        const QString rejeicao = QStringLiteral("Rejeição");
        QFile f(QStringLiteral(":/fiscal/StatusNFe.tsv"));
        if (f.open(QIODevice::ReadOnly)) {
            const QStringList linhas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
            // Starts at 1, so the first line is never taken for a code.
            for (int i = 1; i < linhas.size(); ++i) {
                const QString linha = linhas[i].trimmed();
                const int tab = linha.indexOf(QLatin1Char('\t'));
                // Drops blank lines, and also a code without text, since trimming has already
                // removed its trailing tab.
                if (tab <= 0) continue;
                bool ok = false;
                const int codigo = linha.left(tab).toInt(&ok);
                if (!ok || !naFaixa(codigo)) continue;
                QString texto = linha.mid(tab + 1).trimmed();
                // Answers from 200 on are rejections.
                if (codigo >= 200 && !texto.startsWith(rejeicao)) texto = QStringLiteral("Rejeição: ") + texto;
                r.insert(codigo, texto);
            }
        }
        // Inserted last because insert replaces an existing value: for 204 the program's wording
        // wins over the resource's.
        for (const auto& p : kProprios) r.insert(p.codigo, QString::fromUtf8(p.texto));
        return r;
    }();
    return t;
}

}  // namespace

// Lying inside a range is not enough: the code also needs a row in the resource or an entry in
// kProprios.
bool StatusNFeCatalogado(int cStat) { return tabela().contains(cStat); }

QString TextoStatusNFe(int cStat)
{
    const auto it = tabela().constFind(cStat);
    if (it != tabela().constEnd()) return *it;
    // For example 300, which falls between the ranges 200-299 and 401-407, gives "Código:300 -
    // consultar tabela."
    return QStringLiteral("Código:%1 - consultar tabela.").arg(cStat);
}

bool CancelamentoRegistrado(int cStat) { return cStat == 135 || cStat == 155 || cStat == 101; }

bool CartaCorrecaoRegistrada(int cStat) { return cStat == 135 || cStat == 136; }

// Blanks inside the text count and those at its ends do not, so fifteen spaces have size 0 and are
// refused.
bool JustificativaAceita(const QString& justificativa) { return justificativa.trimmed().size() >= 15; }

// These two strings are built at program start-up, so the initialiser of a static object in
// another source file cannot count on them being ready.
const QString kAvisoJustificativaCurta = QStringLiteral("Atenção...\rÉ necessário informar no minimo 15 caracteres na justificativa.");
const QString kAvisoCartaCurta = QStringLiteral("A carta de correção deve ter no mínimo 15 caracteres.");

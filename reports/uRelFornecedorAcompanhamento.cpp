/*
 * Builds the contact history of one supplier: a header block of labels, then the contacts and
 * their count. The public constructor delegates to the protected one, which lets a derived form
 * reuse the layout with another title and name caption. The value labels start without text, so
 * SetCabecalho has to fill them before the preview, and dsRel needs its dataset by then too.
 */
#include "reports/uRelFornecedorAcompanhamento.h"

#include "reports/AcompanhamentoComum.h"

TfRelFornecedorAcompanhamento::TfRelFornecedorAcompanhamento(QObject* owner)
    : TfRelFornecedorAcompanhamento(owner, QStringLiteral("fRelFornecedorAcompanhamento"),
                                    QStringLiteral("Hístórico de acompanhamento do Fornecedor."),
                                    QStringLiteral("Nome do Fornecedor:"))
{
}

TfRelFornecedorAcompanhamento::TfRelFornecedorAcompanhamento(QObject* owner, const QString& nome, const QString& titulo,
                                                             const QString& rotuloNome)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(nome);
    Report& r = RLReport();
    r.setDataSource(&dsRel);
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), titulo);
    // The labels are added below whatever height AddTitulo gave the band, so a change to the title
    // moves them along.
    const qreal y0 = t.height;
    t.addLabel(QStringLiteral("rlPeriodo"), {0, y0, 500, 14}, QString());
    const std::pair<const char*, const char*> linhas[] = {{"rlNome", ""}, {"rlEndereco", "Endereço :"},
                                                           {"rlCidade", "Cidade :"},          {"rlUF", "UF :"},
                                                           {"rlCEP", "CEP :"},                {"rlTelefone", "Telefone :"},
                                                           {"rlCelular", "Celular :"},        {"rlEmail", "e-mail :"}};
    qreal y = y0 + 16;
    int i = 0;
    // Pairs go two to a row, at 0 and 360, and y advances only after the right-hand one. With
    // eight entries y ends at y0 + 76 and the band at y0 + 80; an odd number would leave the last
    // row out of that height. Inside the loop nome is the label's name and hides the constructor's
    // parameter.
    for (const auto& [nome, rotulo] : linhas) {
        const qreal x = (i % 2) * 360;
        const QString caption = i == 0 ? rotuloNome : QString::fromUtf8(rotulo);
        // The caption label takes its name from the value label: rlCidade gives rlCapCidade.
        t.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(nome).mid(2), {x, y, 110, 14}, caption).setBold();
        t.addLabel(QString::fromLatin1(nome), {x + 110, y, 245, 14}, QString());
        if (i % 2 == 1) y += 15;
        ++i;
    }
    t.height = y + 4;
    ReportBand& h = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 18);
    h.borders.bottom = true;
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 32);
    rel_acompanhamento::Contatos(h, 3, d, QStringLiteral("loockupCanal_Contato"));
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 5, 320, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Registros selecionados : ");
    q.setBold();
}

void TfRelFornecedorAcompanhamento::SetCabecalho(const QString& nome, const QString& texto)
{
    // The name must be that of a control the constructor added to RLReport, spelled as it is
    // there.
    RLReport().control(nome).caption = texto;
}

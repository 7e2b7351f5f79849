/*
 * Lays out a record sheet for one client: the constructor binds dsRel to cdsRelClientes, then
 * gives RLReport a title, a grid of captioned fields and a closing band with the print date. The
 * code only ties column names to positions, so the client's row has to be loaded into that dataset
 * before the preview. The closing band carries no row count, unlike the supplier sheet.
 */
#include "reports/uRelFichaCliente.h"

TfRelFichaCliente::TfRelFichaCliente(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelFichaCliente"));
    Report& r = RLReport();
    r.marginTop = 3;
    r.marginBottom = 5;
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelClientes")));
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Ficha de Clientes"));
    // The municipality's columns follow the client's: its name arrives as NOME_1.
    AddFicha(r, QStringLiteral("RLBandDetalhe"),
             {{QStringLiteral("Código ID"), QStringLiteral("ID"), 0, 0, 90},
              {QStringLiteral("Nome"), QStringLiteral("NOME"), 1, 0, 360},
              {QStringLiteral("Razão"), QStringLiteral("RAZAO"), 1, 360, 360},
              {QStringLiteral("Endereço"), QStringLiteral("ENDERECO"), 2, 0, 480},
              {QStringLiteral("Numero"), QStringLiteral("ENDERECONUM"), 2, 480, 100},
              {QStringLiteral("Complemento"), QStringLiteral("COMPLEMENTO"), 3, 0, 300},
              {QStringLiteral("Bairro"), QStringLiteral("BAIRRO"), 3, 300, 280},
              {QStringLiteral("Cidade"), QStringLiteral("NOME_1"), 4, 0, 360},
              {QStringLiteral("UF"), QStringLiteral("UF"), 4, 360, 60},
              {QStringLiteral("CEP"), QStringLiteral("CEP"), 4, 420, 120},
              {QStringLiteral("RG"), QStringLiteral("RG"), 5, 0, 180},
              {QStringLiteral("CPF"), QStringLiteral("CPF"), 5, 180, 180},
              {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 5, 360, 200},
              {QStringLiteral("Data de Nascto."), QStringLiteral("DTNASCIMENTO"), 6, 0, 180},
              {QStringLiteral("Local Nascto."), QStringLiteral("LOCALNASCIMENTO"), 6, 180, 300},
              {QStringLiteral("Telefone 1"), QStringLiteral("FONE1"), 7, 0, 170},
              {QStringLiteral("Celular 1"), QStringLiteral("CELULAR1"), 7, 170, 170},
              {QStringLiteral("Telefone 2"), QStringLiteral("FONE2"), 7, 340, 170},
              {QStringLiteral("Celular 2"), QStringLiteral("CELULAR2"), 7, 510, 170},
              {QStringLiteral("Sexo"), QStringLiteral("SEXO"), 8, 0, 180},
              {QStringLiteral("Conjuge"), QStringLiteral("CONJUGE"), 8, 180, 360},
              {QStringLiteral("Estado Civil"), QStringLiteral("ESTCIVIL"), 8, 540, 160},
              {QStringLiteral("Pai"), QStringLiteral("PAIDIZ"), 9, 0, 360},
              {QStringLiteral("Mãe"), QStringLiteral("MAEDIZ"), 9, 360, 360},
              {QStringLiteral("Profissão"), QStringLiteral("PROFISSAO"), 10, 0, 360}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    // The date is a system value and not a column, so it does not depend on the client's row.
    s.addSystemInfo(QStringLiteral("rlDataImpressao"), {0, 5, 320, 14}, SystemInfoKind::Date,
                    QStringLiteral("Data da Impressão : "));
}

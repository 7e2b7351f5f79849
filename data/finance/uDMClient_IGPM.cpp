// The IGP-M index table: the figures the refinancing and IGP-M forms read, the
// adjustment check of lot instalments, and the reading of the latest published month
// through the central bank's index client.
#include "data/finance/BC_IGPM.h"
#include "data/finance/LancamentosComum.h"

#include <QSqlError>
#include <algorithm>
#include <QSqlQuery>
#include <QSqlRecord>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace lc = lancamentos_comum;

// ---------------------------------------------------------------- the index client

namespace bc_igpm {
// The static sits inside a function so that it exists before its first use, whatever the start-up
// order of other units. It is returned as a reference to the pointer, which lets GetInstance and
// SetInstance assign through the call.
TBC_IGPM*& instancia()
{
    static TBC_IGPM* i = nullptr;
    return i;
}
// Same pattern for the creating function: a reference to a function pointer, null until SetFabrica
// is called.
TBC_IGPM* (*&fabrica())()
{
    static TBC_IGPM* (*f)() = nullptr;
    return f;
}
}  // namespace bc_igpm

// An instance already stored wins. Otherwise the factory is called and its result kept, so later
// calls return the same object. Throws EKorva when there is neither, or when the factory returns
// null, so callers never receive a null pointer.
TBC_IGPM* TBC_IGPM::GetInstance()
{
    TBC_IGPM* i = bc_igpm::instancia();
    if (!i && bc_igpm::fabrica()) i = bc_igpm::instancia() = bc_igpm::fabrica()();
    if (!i) throw EKorva(QStringLiteral("O cliente do índice IGP-M do Banco Central não está disponível."));
    return i;
}

// Replaces the stored pointer without deleting the former one. Passing null makes the next
// GetInstance turn to the factory again.
void TBC_IGPM::SetInstance(TBC_IGPM* cliente) { bc_igpm::instancia() = cliente; }
// A new factory has no effect while an instance is stored, since GetInstance looks at the instance
// first.
void TBC_IGPM::SetFabrica(TBC_IGPM* (*f)()) { bc_igpm::fabrica() = f; }

// ---------------------------------------------------------------- pieces

namespace igpm_rotinas {

// A month as one number, so that months compare in order of year and month.
constexpr const char* kMesAno = "(IGPM.ANO * 12 + IGPM.MES)";
// December 2023 gives 24288 and January 2024 gives 24289, so neighbouring months differ by 1
// across a year's end too. Must stay the same formula as kMesAno, because its result is bound
// against that expression.
int MesAno(int mes, int ano) { return ano * 12 + mes; }

// Prefers the database's own message and falls back on Qt's combined text when the driver supplied
// none.
QString textoErro(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Every row's first column as a number; false after the "Erro SQL" message.
bool Numeros(TDMClientBase& m, const QString& sql, const QVariantList& values, const QString& rotulo, QList<double>& out)
{
    // Emptied first, so the list never mixes two queries. After a failure halfway it may still
    // hold the rows read so far, so callers must test the result before using it.
    out.clear();
    HourglassCursor cursor;
    QSqlQuery q(m.Server()->Conexao());
    q.setForwardOnly(true);
    // Asks the driver for decimals as text, which the loop then converts. A null column becomes 0,
    // which leaves a compounded product unchanged.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : values) q.addBindValue(v);
        ok = q.exec();
    }
    while (ok && q.next()) out << q.value(0).toString().toDouble();
    // next() returns false both at the end of the rows and on a failed fetch; only lastError tells
    // them apart. Without this test a list cut short would be compounded as if complete.
    if (ok && q.lastError().isValid() && q.lastError().type() != QSqlError::NoError) ok = false;
    if (!ok) {
        // The normal cursor comes back before the message is shown, not when the function ends.
        cursor.restore();
        TDMClientBase::MostraErroSQL(rotulo, textoErro(q.lastError()));
    }
    return ok;
}

// Monthly percentages compounded: (product of (1 + p / 100) - 1) * 100.
double Compoe(const QList<double>& meses)
{
    // For 0.50 and 0.70 the factor is 1.005 * 1.007 = 1.012035, so the result is 1.2035 and not
    // the plain sum 1.20. An empty list leaves the factor at 1 and gives 0.
    long double fator = 1.0L;
    for (double p : meses) fator *= 1.0L + static_cast<long double>(p) / 100.0L;
    return static_cast<double>((fator - 1.0L) * 100.0L);
}

// Six fixed decimals with a point whatever the locale, as the text bound in the insert.
QString Indice(double v) { return QString::number(v, 'f', 6); }

// One value of the row of that month (0 when absent or on error).
double ValorDoMes(TDMClientBase& m, const char* coluna, int mes, int ano, const QString& rotulo)
{
    // The column name goes into the SQL text because a name cannot be bound as a parameter; pass
    // only fixed names from the code, never user input.
    QVariantList linha;
    if (!lc::ConsultaLinha(m, QStringLiteral("select %1 from IGPM where MES = ? and ANO = ?").arg(QLatin1String(coluna)),
                           {mes, ano}, rotulo, linha))
        return 0;
    return linha.isEmpty() ? 0 : linha.value(0).toString().toDouble();
}

// The latest stored month (by year and month): false when the table is empty or on error.
bool UltimoMes(TDMClientBase& m, const QString& rotulo, QVariantList& linha)
{
    // Callers read the row by position: 0 month, 1 year, 2 year figure, 3 twelve-month figure.
    // Changing the column order means changing them too.
    return lc::ConsultaLinha(m,
                             QStringLiteral("select first 1 MES, ANO, INDICE_ANO, INDICE_DOZEMESES from IGPM "
                                            "order by ANO desc, MES desc"),
                             {}, rotulo, linha)
           && !linha.isEmpty();
}

}  // namespace igpm_rotinas

namespace igr = igpm_rotinas;

// ---------------------------------------------------------------- dataset

void TDMClient2::criaDataSetsIGPM()
{
    cdsIGPM = AddDataSet(QStringLiteral("cdsIGPM"), QStringLiteral("select * from IGPM where ID = -1"));
    // Seven characters hold the longest value, such as 12/2024.
    cdsIGPM->AddCalcField(QStringLiteral("xANOMES"), TFieldType::ftString, 7).SetDisplayLabel(QStringLiteral("Mês/Ano"));
    cdsIGPM->AfterOpen = [](TClientDataSet& ds) {
        const std::pair<const char*, const char*> rotulos[] = {
            {"MES", "Mês"}, {"ANO", "Ano"}, {"INDICE_MES", "Indice Mês"}, {"INDICE_ANO", "Acumulado ano"},
            {"INDICE_DOZEMESES", "Acum. 12 meses"}, {"DT_CAD_IGPM", "Dt.Cadastro B.C."}};
        for (const auto& [campo, rotulo] : rotulos)
            if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(rotulo));
        for (const char* n : {"INDICE_MES", "INDICE_ANO", "INDICE_DOZEMESES"})
            if (TField* f = ds.FindField(QString::fromLatin1(n))) f->SetDisplayFormat(QStringLiteral("0.0000"));
    };
    // The month is not padded, so March 2024 shows as 3/2024. A field absent from the dataset
    // leaves its side of the slash empty.
    cdsIGPM->OnCalcFields = [](TClientDataSet& ds) {
        TField* mes = ds.FindField(QStringLiteral("MES"));
        TField* ano = ds.FindField(QStringLiteral("ANO"));
        lc::Calcula(ds, "xANOMES",
                    (mes ? QString::number(mes->AsInteger()) : QString()) + QLatin1Char('/')
                        + (ano ? QString::number(ano->AsInteger()) : QString()));
    };
}

// ---------------------------------------------------------------- readings

double TDMClient2::Pegar_IGPM_Nao_Aplicado(int iMesUlt_Reajuste, int iAnoUlt_Reajuste)
{
    // Returns 0 unless the month of the last adjustment is itself stored, even when later months
    // are. A failed query also gives 0, after its message.
    const QString rotulo = QStringLiteral("Pegar IGP-M Não aplicado.");
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, QStringLiteral("select ID from IGPM where ANO = ? and MES = ?"),
                           {iAnoUlt_Reajuste, iMesUlt_Reajuste}, rotulo, linha))
        return 0;
    if (linha.isEmpty() || linha.value(0).toInt() == 0) return 0;
    // The month of the last adjustment itself and every later one, in calendar order.
    QList<double> meses;
    if (!igr::Numeros(*this,
                      QStringLiteral("select INDICE_MES from IGPM where %1 >= ? order by ANO, MES").arg(QLatin1String(igr::kMesAno)),
                      {igr::MesAno(iMesUlt_Reajuste, iAnoUlt_Reajuste)}, rotulo, meses))
        return 0;
    return igr::Compoe(meses);
}

// Reads the accumulated figure of the year up to that month, not the month's own percentage.
double TDMClient2::Pegar_IGPM_MesAno(int iMes, int iAno)
{
    return igr::ValorDoMes(*this, "INDICE_ANO", iMes, iAno, QStringLiteral("Pegar IGP-M do Mês/Ano."));
}

double TDMClient2::Pegar_IGPM_AcumuladoDozeMeses(int iMes, int iAno)
{
    return igr::ValorDoMes(*this, "INDICE_DOZEMESES", iMes, iAno, QStringLiteral("Pegar IGP-M do Mês/Ano."));
}

double TDMClient2::Pegar_IGPM_Ultimos_12meses()
{
    QVariantList linha;
    if (!igr::UltimoMes(*this, QStringLiteral("Pegar IGP-M acumulado 12 meses."), linha)) return 0;
    return linha.value(3).toString().toDouble();
}

// The month and year are zeroed first, so 0/0 after the call means nothing was read, whereas a
// returned 0 alone could be a stored figure.
double TDMClient2::Pegar_IGPM_Ultimo_MesAno(int& iMes, int& iAno)
{
    iMes = 0;
    iAno = 0;
    QVariantList linha;
    if (!igr::UltimoMes(*this, QStringLiteral("Pegar Último IGP-M do Mês/Ano."), linha)) return 0;
    iMes = linha.value(0).toInt();
    iAno = linha.value(1).toInt();
    return linha.value(2).toString().toDouble();
}

bool TDMClient2::VerificaNecessidadeReajuste_IGPM()
{
    // Read once, so that the due-date limit and the month compared below come from the same day.
    const QDate hoje = Clock::Today();
    const QString nome = ConfigGerais::Flag(QStringLiteral("CONTA_RECEBER_VER_RAZAO")) ? QStringLiteral("RAZAO")
                             : QStringLiteral("NOME");
    // Keeps entries with an open balance: 100 plus 2 fine plus 1 interest less 103 paid is 0 and
    // drops out. The coalesce on MES_ANO_REAJUSTE lets never-adjusted entries through, while those
    // already marked with the current month, such as 03/2024, are left out. The values are bound
    // in the order of the question marks: company, then month.
    SqlFragment compl_(QStringLiteral(
                           " and (LANCAMENTO_A_RECEBER.VALOR + coalesce(LANCAMENTO_A_RECEBER.TOTAL_MULTA, 0) + "
                           "coalesce(LANCAMENTO_A_RECEBER.TOTAL_JUROS, 0) - coalesce(LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, 0) - "
                           "coalesce(LANCAMENTO_A_RECEBER.TOTAL_PAGO, 0)) > 0 and LANCAMENTO_A_RECEBER.ID_EMPRESA = ? and "
                           "LANCAMENTO_A_RECEBER.LT_REAJUSTE_IGPM = 'S' and "
                           "coalesce(LANCAMENTO_A_RECEBER.MES_ANO_REAJUSTE, '') <> ?"),
                       {main_ ? main_->idEmpresa_DM : 0, hoje.toString(QStringLiteral("MM/yyyy"))});
    return SelecionarLancamento_A_Receber_MesAno(QStringLiteral("DT_VENCIMENTO"), hoje, compl_,
                                                 SqlFragment(QStringLiteral(" order by LANCAMENTO_A_RECEBER.DT_VENCIMENTO, CLIENTE.") + nome),
                                                 nome);
}

// False means either that the month is not stored or that the query failed.
bool TDMClient2::Verifica_IGPM_Mes_Lancado(TBC_IGPM* cliente)
{
    if (!cliente) cliente = TBC_IGPM::GetInstance();
    int dia = 0, mes = 0, ano = 0;
    cliente->getUltimoIGPM(dia, mes, ano);  // its failures go to the caller
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, QStringLiteral("select ID from IGPM where ANO = ? and MES = ?"), {ano, mes},
                           QStringLiteral("Verifica se IGP-M do Mês foi cadastrado."), linha))
        return false;
    return !linha.isEmpty();
}

bool TDMClient2::Verifica_IGPM_Mes_Lancado_BaseLocal()
{
    // Looks for the previous calendar month without asking the index client. In January this is
    // December of the year before, and from 31 March the day is clipped to the end of February, so
    // the month is still right.
    const QDate anterior = Clock::Today().addMonths(-1);
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, QStringLiteral("select ID from IGPM where ANO = ? and MES = ?"),
                           {anterior.year(), anterior.month()},
                           QStringLiteral("Verifica se IGP-M do Mês foi cadastrado base local."), linha))
        return false;
    return !linha.isEmpty();
}

// Inserts without looking for an existing row of that month; Verifica_IGPM_Mes_Lancado is the test
// for that.
bool TDMClient2::Gravar_IGPM_BancoCentral(TBC_IGPM* cliente)
{
    if (!cliente) cliente = TBC_IGPM::GetInstance();
    int dia = 0, mes = 0, ano = 0;
    const double valor = cliente->getUltimoIGPM(dia, mes, ano);  // its failures go to the caller

    HourglassCursor cursor;
    // The year figure: the stored months of the value's own year before it, then the value;
    // the twelve-month figure: the stored months of the eleven before it (none older, however
    // few are stored), then the value.
    const QString rotuloSoma = QStringLiteral("Somar IGP-M do Ano.");
    // For March 2024 the year list takes January and February 2024, and the other takes April 2023
    // to February 2024: keys above 24279 and below 24291. In January the year list is empty, so
    // the year figure equals the month's value.
    QList<double> doAno, dozeMeses;
    if (!igr::Numeros(*this, QStringLiteral("select INDICE_MES from IGPM where ANO = ? and MES < ? order by MES"), {ano, mes},
                      rotuloSoma, doAno)
        || !igr::Numeros(*this,
                         QStringLiteral("select first 11 INDICE_MES from IGPM where %1 < ? and %1 > ? "
                                        "order by ANO desc, MES desc")
                             .arg(QLatin1String(igr::kMesAno)),
                         {igr::MesAno(mes, ano), igr::MesAno(mes, ano) - 12}, rotuloSoma, dozeMeses))
        return false;  // nothing is stored with figures that were not computed
    doAno << valor;
    // The query returns the newest month first; reversing restores calendar order before the new
    // value goes last. The product itself does not depend on the order.
    std::reverse(dozeMeses.begin(), dozeMeses.end());
    dozeMeses << valor;

    // A day, month and year that form no real date are stored as a null date, and the row is still
    // inserted.
    const QDate data(ano, mes, dia);
    return Executa(QStringLiteral("insert into IGPM (MES, ANO, INDICE_MES, INDICE_ANO, DT_CAD_IGPM, INDICE_DOZEMESES) "
                                  "values (?, ?, ?, ?, ?, ?)"),
                   {mes, ano, igr::Indice(valor), igr::Indice(igr::Compoe(doAno)),
                    data.isValid() ? QVariant(data) : QVariant(QMetaType::fromType<QDate>()),
                    igr::Indice(igr::Compoe(dozeMeses))},
                   QStringLiteral("Gravar IGP-M do Mês."));
}

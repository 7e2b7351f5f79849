// Remittance and return files: names, records, encoding, and the reader's checks.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bankslips/ZUZuBoleto.h"
#include "tests/support/ModoArquivo.h"

namespace {

// Writes and reads bank files through a small layout class installed in the boleto component, so
// the common code around a layout can be checked with records of known content. A remittance goes
// from GerarRemessa through the layout's header, title and trailer methods to a file; a return
// goes from LerRetorno, which recognises the layout by the first line, to the reader methods that
// note what they received. Expected refusals are compared by text: the helper below returns the
// message of the component's own exception, or "<nada>" when nothing was thrown, and lets other
// exceptions fail the test.
QString MsgArquivos(const std::function<void()>& f)
{
    try {
        f();
    } catch (const EZUZuBoletoException& e) {
        return e.message();
    }
    return QStringLiteral("<nada>");
}

// A layout that writes plain records through the record builder: two records per
// CNAB 240 call, one per CNAB 400 call; `largura240` lets a test make it write wrong.
class LayoutDeTeste : public TZUZuBancoClass {
public:
    explicit LayoutDeTeste(TZUZuBanco* owner) : TZUZuBancoClass(owner)
    {
        fpNumero = 237;
        fpNome = QStringLiteral("Teste");
        // A second bank code whose files are accepted as well: a return marked 756 passes although
        // the layout is 237.
        fpNumeroCorrespondente = 756;
    }
    // Used by the header records alone; the title and trailer records stay at 240.
    int largura240 = 240;
    // Number of lines the last reading received, positive from the CNAB 400 reader and negative
    // from the CNAB 240 one.
    int lidos400 = 0;
    QStringList lidas;  // the lines the last reading handed over

    // The type fills positions 1 to 10 and the text the remainder, 230 positions in CNAB 240 and
    // 390 in CNAB 400, so a record's start identifies it.
    QString registro(int largura, const QString& tipo, const QString& texto)
    {
        FixedRecord r = RegistroCnab(largura, tipo);
        r.text(1, 10, tipo).text(11, largura - 10, texto);
        return r.toString();
    }
    // Returns two records in one string, joined by CR LF. The writer has to separate them again to
    // check their widths.
    QString GerarRegistroHeader240(int n) override
    {
        return registro(largura240, QStringLiteral("HA"), QString::number(n)) + QStringLiteral("\r\n")
            + registro(largura240, QStringLiteral("HL"), QString());
    }
    QString GerarRegistroTransacao240(TZUZuTitulo* t) override
    {
        return registro(240, QStringLiteral("P"), t->NumeroDocumento) + QStringLiteral("\r\n")
            + registro(240, QStringLiteral("Q"), t->Sacado.NomeSacado);
    }
    QString GerarRegistroTrailler240(QStringList& l) override
    {
        // The size shows how the caller fills the list: with one item per call, not one per
        // record.
        return registro(240, QStringLiteral("TL"), QString::number(l.size())) + QStringLiteral("\r\n")
            + registro(240, QStringLiteral("TA"), QString());
    }
    void GerarRegistroHeader400(int n, QStringList& l) override
    {
        // Appends to the list itself, unlike the CNAB 240 methods, which return text. The
        // lower-case type makes a conversion to upper case visible in the file.
        AdicionarRegistro(l, registro(400, QStringLiteral("h"), QStringLiteral("remessa %1").arg(n)));
    }
    void GerarRegistroTransacao400(TZUZuTitulo* t, QStringList& l) override
    {
        AdicionarRegistro(l, registro(400, QStringLiteral("d"), t->Sacado.NomeSacado));
    }
    void LerRetorno400(QStringList& l) override
    {
        lidos400 = int(l.size());
        // Keeps the strings beyond the reading, so a test can find out whether they depend on a
        // buffer that is gone by then.
        lidas = l;
    }
    void LerRetorno240(QStringList& l) override { lidos400 = -int(l.size()); }
};

// A boleto component ready to write: test layout, complete payee and a temporary directory of its
// own, which disappears with the object.
struct Remessa {
    TZUZuBoleto boleto;
    // Not the owner: the bank holds the layout, and this pointer is valid as long as that layout
    // stays installed.
    LayoutDeTeste* layout = nullptr;
    QTemporaryDir dir;

    Remessa()
    {
        // Comes before the installation, so that the test layout is the one in use in the end.
        boleto.Banco()->setTipoCobranca(cobBradesco);
        auto l = std::make_unique<LayoutDeTeste>(boleto.Banco());
        // Taken before the move, after which l is empty.
        layout = l.get();
        boleto.Banco()->InstalarBancoClass(std::move(l));
        TZUZuCedente* c = boleto.Cedente();
        // The fields from here to the agency digit are mandatory; with one missing, a remittance
        // would stop at that check and not reach the layout.
        c->Nome = QStringLiteral("Buffet Alegria");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("0");
        boleto.DirArqRemessa = dir.path();
    }
    void titulos(int n)
    {
        for (int i = 1; i <= n; ++i) {
            TZUZuTitulo* t = boleto.CriarTituloNaLista();
            t->NumeroDocumento = QStringLiteral("DOC%1").arg(i);
            // The accented letters show what each layout does with text: code page bytes in CNAB
            // 240, plain capitals in CNAB 400.
            t->Sacado.NomeSacado = QStringLiteral("João Ção %1").arg(i);
        }
    }
};

QByteArray Ler(const QString& arquivo)
{
    QFile f(arquivo);
    // A file that cannot be opened gives the same empty result as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Remessa, DefaultNameTakesTheFirstFreeNumberOfTheDay)
{
    Remessa r;
    r.titulos(1);
    // The default name is "cb", day and month, a two-digit number and ".rem".
    const QString prefixo = r.dir.path() + QStringLiteral("/cb") + QDate::currentDate().toString(QStringLiteral("ddMM"));
    for (const char* nn : {"01", "02"}) {
        QFile f(prefixo + QLatin1String(nn) + QStringLiteral(".rem"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(r.boleto.GerarRemessa(1), prefixo + QStringLiteral("03.rem"));
    // The remittance names the payers and their CPF/CNPJ: only the program's user reads it.
    EXPECT_EQ(ModoDoArquivo(prefixo + QStringLiteral("03.rem")), 0600u);
    // Freeing 01 while 02 and 03 exist shows that the lowest gap is taken, not the number after
    // the highest.
    QFile::remove(prefixo + QStringLiteral("01.rem"));
    EXPECT_EQ(r.boleto.GerarRemessa(2), prefixo + QStringLiteral("01.rem"));
    // With 01, 02 and 03 on disk the next name is 04; asking for it writes nothing.
    EXPECT_EQ(r.boleto.Banco()->CalcularNomeArquivoRemessa(), prefixo + QStringLiteral("04.rem"));

    // All 99 names of the day taken: an error, never an overwritten file.
    for (int i = 1; i <= 99; ++i) {
        QFile f(prefixo + QString::number(i).rightJustified(2, QLatin1Char('0')) + QStringLiteral(".rem"));
        // Opening an existing file for writing would empty it, and the content of 03 is compared
        // below.
        if (!f.exists())
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QByteArray antes = Ler(prefixo + QStringLiteral("03.rem"));
    EXPECT_THROW(r.boleto.GerarRemessa(3), EZUZuBoletoException);
    EXPECT_EQ(Ler(prefixo + QStringLiteral("03.rem")), antes);
}

// Five calls to the layout produce eight records: two for the header, two for each of two titles
// and two for the trailer.
TEST(Remessa, Cnab240WritesOneLinePerRecordInWindows1252WithCrLf)
{
    Remessa r;
    r.titulos(2);
    r.boleto.LayoutRemessa = c240;
    r.boleto.NomeArqRemessa = QStringLiteral("REM001.TXT");
    {
        // A longer file already has the chosen name. An explicit name replaces it, and none of the
        // old bytes may remain at the end.
        QFile antigo(r.dir.filePath(QStringLiteral("REM001.TXT")));
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("conteudo antigo bem maior que nada");
    }
    const QString arquivo = r.boleto.GerarRemessa(7);
    EXPECT_EQ(arquivo, r.dir.path() + QStringLiteral("/REM001.TXT"));
    const QByteArray bytes = Ler(arquivo);
    // The encoding is not announced by a byte-order mark, which would also shift the first
    // record's positions.
    ASSERT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    const QList<QByteArray> linhas = bytes.split('\n');
    // The ninth piece is the empty one after the last line feed.
    ASSERT_EQ(linhas.size(), 9);  // eight records, each ending in CR LF
    EXPECT_TRUE(linhas.last().isEmpty());
    for (int i = 0; i < 8; ++i) {
        // 240 characters and the CR left over from splitting at LF.
        EXPECT_EQ(linhas[i].size(), 241) << i;
        EXPECT_TRUE(linhas[i].endsWith('\r')) << i;
    }
    EXPECT_TRUE(linhas[0].startsWith("HA        7"));
    // The trailer saw one item per call: header and two transactions.
    EXPECT_TRUE(linhas[6].startsWith("TL        3"));
    // Accented letters are single bytes of the code page, never UTF-8; CNAB 240 keeps the case.
    EXPECT_TRUE(linhas[3].startsWith(QByteArray("Q         Jo\xE3o \xC7\xE3o 1")));
    // Writing leaves the titles in the list.
    EXPECT_EQ(r.boleto.ListadeBoletos().Count(), 2);
}

// CNAB 400 records go in plain upper-case ASCII: accented letters lose their accents.
TEST(Remessa, Cnab400RecordsGoInPlainUpperCase)
{
    Remessa r;
    r.titulos(1);
    const QList<QByteArray> linhas = Ler(r.boleto.GerarRemessa(1)).split('\n');
    // The third piece is the empty one after the final line end.
    ASSERT_EQ(linhas.size(), 3);  // header, one detail, no trailer
    EXPECT_TRUE(linhas[0].startsWith("H         REMESSA 1"));
    EXPECT_TRUE(linhas[1].startsWith(QByteArray("D         JOAO CAO 1")));
    EXPECT_EQ(linhas[1].size(), 401);
}

// The width is checked on the finished records before the file is opened, so a faulty layout
// leaves no partial remittance behind.
TEST(Remessa, ARecordOfTheWrongWidthStopsTheFileBeforeAnythingIsWritten)
{
    Remessa r;
    r.titulos(1);
    r.boleto.LayoutRemessa = c240;
    r.boleto.NomeArqRemessa = QStringLiteral("ruim.rem");
    r.layout->largura240 = 239;
    const QString m = MsgArquivos([&] { r.boleto.GerarRemessa(1); });
    // The message counts records from 1 and gives the width found, which leads to the faulty one.
    EXPECT_TRUE(m.startsWith(QStringLiteral("Registro 1 da remessa com 239 caracteres"))) << m.toStdString();
    EXPECT_FALSE(QFile::exists(r.dir.filePath(QStringLiteral("ruim.rem"))));
}

TEST(Remessa, ChecksBeforeWriting)
{
    {
        Remessa r;
        EXPECT_EQ(MsgArquivos([&] { r.boleto.GerarRemessa(1); }), QStringLiteral("Lista de Boletos está vazia"));
    }
    {
        // No bank is chosen here. The payee is complete so that the run passes the mandatory
        // checks and fails at the layout, which has no remittance.
        TZUZuBoleto b;  // base layout
        b.Cedente()->Nome = QStringLiteral("X");
        b.Cedente()->setConta(QStringLiteral("1"));
        b.Cedente()->ContaDigito = QStringLiteral("1");
        b.Cedente()->setAgencia(QStringLiteral("1"));
        b.Cedente()->AgenciaDigito = QStringLiteral("1");
        b.CriarTituloNaLista();
        QTemporaryDir dir;
        b.DirArqRemessa = dir.filePath(QStringLiteral("novo/sub"));  // created with its parents
        const QString m = MsgArquivos([&] { b.GerarRemessa(1); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("Função GerarRemessa400 não implementada  para o banco Não definido")));
        // The directories are created before the layout is asked for records, so they remain after
        // the failure, without a file in them.
        EXPECT_TRUE(QDir(b.DirArqRemessa).exists());
        EXPECT_TRUE(QDir(b.DirArqRemessa).entryList(QDir::Files).isEmpty());
    }
}

// Leaves out one payee field at a time. The two check digits are optional for some banks, and
// those rows expect no error.
TEST(Remessa, MandatoryPayeeData)
{
    struct Case {
        // vazio names the field left empty; a null erro means the bank accepts the gap.
        TZUZuTipoCobranca tipo; const char* vazio; const char* erro;
    } cases[] = {
        {cobBradesco, "Nome", "Nome do cedente não informado"},
        {cobBradesco, "Conta", "Conta não informada"},
        {cobBradesco, "ContaDigito", "Dígito da conta não informado"},
        {cobBanestes, "ContaDigito", nullptr},
        {cobBanese, "ContaDigito", nullptr},
        {cobBradesco, "Agencia", "Agência não informada"},
        {cobBradesco, "AgenciaDigito", "Dígito da agência não informado"},
        {cobItau, "AgenciaDigito", nullptr},
        {cobCaixaEconomica, "AgenciaDigito", nullptr},
        {cobCaixaSicob, "AgenciaDigito", nullptr},
        {cobBanrisul, "AgenciaDigito", nullptr},
        {cobBancoDoBrasil, "AgenciaDigito", "Dígito da agência não informado"},
    };
    for (const auto& c : cases) {
        TZUZuBoleto b;
        b.Banco()->setTipoCobranca(c.tipo);
        TZUZuCedente* ced = b.Cedente();
        const QString vazio = QLatin1String(c.vazio);
        // The other fields receive a valid value, so the message can come from the named field
        // alone.
        ced->Nome = vazio == QLatin1String("Nome") ? QString() : QStringLiteral("Nome");
        ced->setConta(vazio == QLatin1String("Conta") ? QString() : QStringLiteral("123"));
        ced->ContaDigito = vazio == QLatin1String("ContaDigito") ? QString() : QStringLiteral("1");
        ced->setAgencia(vazio == QLatin1String("Agencia") ? QString() : QStringLiteral("12"));
        ced->AgenciaDigito = vazio == QLatin1String("AgenciaDigito") ? QString() : QStringLiteral("1");
        EXPECT_EQ(MsgArquivos([&] { b.ChecarDadosObrigatorios(); }),
                  c.erro ? QString::fromUtf8(c.erro) : QStringLiteral("<nada>"))
            << int(c.tipo) << " " << c.vazio;
    }
}

TEST(Retorno, TellsTheLayoutByTheFirstLine)
{
    // Builds a first line of the given width. Positions count from 1 as in the layouts, and a
    // pos143 of 0 leaves position 143 blank.
    auto linha = [](int largura, const QString& inicio, int posBanco, const QString& banco, int pos143 = 0,
                    QChar c143 = QLatin1Char(' ')) {
        QString l = inicio.leftJustified(largura, QLatin1Char(' '));
        l.replace(posBanco - 1, 3, banco);
        if (pos143)
            l[pos143 - 1] = c143;
        return l;
    };
    // A CNAB 240 return has its bank at 1 to 3 and a "2" at 143; a CNAB 400 one starts with
    // "02RETORNO" and has its bank at 77 to 79.
    const QString cnab240 = linha(240, QStringLiteral("237"), 1, QStringLiteral("237"), 143, QLatin1Char('2'));
    const QString cnab400 = linha(400, QStringLiteral("02RETORNO"), 77, QStringLiteral("237"));
    // The layout column is compared in the rows without an error; in the others it merely decides
    // the starting layout.
    struct Case { QString primeira; const char* erro; TZUZuLayoutRemessa layout; } cases[] = {
        {cnab240, nullptr, c240},
        {linha(240, QStringLiteral("237"), 1, QStringLiteral("237"), 143, QLatin1Char('1')),
         "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB240", c400},
        {cnab400, nullptr, c400},
        {linha(400, QStringLiteral("01REMESSA"), 77, QStringLiteral("237")),
         "\r\nNão é um arquivo de Retorno de cobrança com layout CNAB400", c400},
        {cnab400.left(399), "\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400", c400},
        {cnab400 + QLatin1Char(' '), "\r\nNão é um arquivo de  Retorno de cobrança CNAB240 ou CNAB400", c400},
        {linha(400, QStringLiteral("02RETORNO"), 77, QStringLiteral("756")), nullptr, c400},  // correspondent
        {linha(400, QStringLiteral("02RETORNO"), 77, QStringLiteral("001")),
         "Arquivo de retorno de banco diferente do Cedente", c400},
    };
    for (const auto& c : cases) {
        Remessa r;
        r.titulos(1);
        // Starts from the opposite layout, otherwise a reader that left the setting alone would
        // pass too.
        r.boleto.LayoutRemessa = c.layout == c240 ? c400 : c240;  // the reader sets it
        // A second record as long as the first (a line shorter than its record is refused).
        QByteArray bytes = ZUZu::ToCp1252(c.primeira + QStringLiteral("\r\n")
                                          + QStringLiteral("segunda linha").leftJustified(c.primeira.size(), QLatin1Char(' '))
                                          + QStringLiteral("\r\n"));
        QBuffer buf(&bytes);
        const QString m = MsgArquivos([&] { r.boleto.LerRetorno(&buf); });
        EXPECT_EQ(m, c.erro ? QString::fromUtf8(c.erro) : QStringLiteral("<nada>")) << c.primeira.size();
        // The one title created above is gone even when the file is refused.
        EXPECT_EQ(r.boleto.ListadeBoletos().Count(), 0);  // cleared first
        if (!c.erro) {
            EXPECT_EQ(r.boleto.LayoutRemessa, c.layout);
            // The sign tells which reader ran; here both lines must have arrived, whichever it
            // was.
            EXPECT_EQ(qAbs(r.layout->lidos400), 2);
        }
    }
}

// A long file, in both code pages and with every kind of line end, reads back line by
// line as it was written; the lines stay whole after the reading and each ends as a
// string ends.
TEST(Retorno, ALongFileReadsBackLineByLineInBothCodePages)
{
    for (const bool cp1252 : {false, true}) {
        Remessa r;
        QStringList esperadas;
        QByteArray bytes;
        const char* fins[] = {"\r\n", "\n", "\r"};
        for (int i = 0; i < 300; ++i) {
            // The number makes every detail line different, so a lost, doubled or swapped line
            // shows up at its index.
            QString l = i == 0 ? QStringLiteral("02RETORNO") : QStringLiteral("1%1 João").arg(i, 6, 10, QLatin1Char('0'));
            // These characters exist in Windows-1252 but not in Latin-1; without them the bytes of
            // the file read the same in both.
            if (cp1252 && i % 7 == 3)
                l += QStringLiteral(" € “aspas”");
            // Padding with blanks checks that trailing spaces survive, padding with dots that the
            // last column is not cut.
            l = l.leftJustified(400, QLatin1Char(i % 5 == 0 ? '.' : ' '));
            // Restores the bank code that the padding put dots over; without it the file would be
            // refused.
            if (i == 0)
                l.replace(76, 3, QStringLiteral("237"));
            esperadas << l;
            // The three line ends alternate inside one file, so the reader cannot settle on the
            // first one it meets.
            bytes += ZUZu::ToCp1252(l) + fins[i % 3];
        }
        // Removes exactly one byte, which is the whole line end only because 299 leaves remainder
        // 2. With another number of lines a CR LF could lose just its half.
        bytes.chop(1);  // the last line ends without a line end ("\r" of 299 % 3 == 2)
        QBuffer buf(&bytes);
        r.boleto.LerRetorno(&buf);
        ASSERT_EQ(r.layout->lidas.size(), esperadas.size()) << cp1252;
        for (int i = 0; i < esperadas.size(); ++i) {
            const QString& l = r.layout->lidas[i];
            EXPECT_EQ(l, esperadas[i]) << cp1252 << " " << i;
            // This conversion gets no length and stops at the terminating zero, so a string that
            // ran on into the next line of a shared buffer would fail here.
            EXPECT_EQ(QString::fromUtf16(l.utf16()), esperadas[i]) << cp1252 << " " << i;
        }
        // Changing a copy must leave the original untouched, as with ordinary strings.
        QString alterada = r.layout->lidas[1];
        alterada[0] = QLatin1Char('X');
        EXPECT_EQ(r.layout->lidas[1], esperadas[1]);
    }
}

TEST(Retorno, FileNameEmptyFileAndBankSwitch)
{
    Remessa r;
    // The refusals follow the order of the checks: no name given, file not found, file empty.
    EXPECT_EQ(MsgArquivos([&] { r.boleto.LerRetorno(); }), QStringLiteral("NomeArqRetorno deve ser informado."));
    r.boleto.NomeArqRetorno = QStringLiteral("ret.txt");
    r.boleto.DirArqRetorno = r.dir.path();
    EXPECT_EQ(MsgArquivos([&] { r.boleto.LerRetorno(); }),
              QStringLiteral("Arquivo não encontrado:\r\n") + r.dir.path() + QStringLiteral("/ret.txt"));
    {
        QFile f(r.dir.filePath(QStringLiteral("ret.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(MsgArquivos([&] { r.boleto.LerRetorno(); }),
              QStringLiteral("O Arquivo de Retorno:\r\n") + r.dir.path()
                  + QStringLiteral("/ret.txt\r\nestá vazio.\r\n Não há dados para processar"));

    // A byte-order mark decides the encoding and is not part of the first line.
    {
        QString primeira = QStringLiteral("02RETORNO").leftJustified(400, QLatin1Char(' '));
        primeira.replace(76, 3, QStringLiteral("237"));
        // Four characters but five bytes in UTF-8: the line has 400 characters and 401 bytes, so
        // its width must be measured after decoding. A mark left in front would make it 401
        // characters and have it refused.
        primeira.replace(100, 4, QStringLiteral("João"));
        QFile f(r.dir.filePath(QStringLiteral("ret.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\xEF\xBB\xBF" + primeira.toUtf8() + "\r\n" + QByteArray("9").leftJustified(400, ' ') + "\r\n");
    }
    r.boleto.LerRetorno();
    EXPECT_EQ(r.layout->lidos400, 2);
    EXPECT_EQ(r.boleto.LayoutRemessa, c400);

    // With LeCedenteRetorno the layout of the file's bank takes over (Banestes has
    // no CNAB 240 reader, which shows whose reader ran).
    TZUZuBoleto b;
    b.Banco()->setTipoCobranca(cobBancoDoBrasil);
    b.LeCedenteRetorno = true;
    // 021 is the bank code of Banestes, and index 142 is position 143, where the "2" marks a
    // return.
    QString primeira = QStringLiteral("021").leftJustified(240, QLatin1Char(' '));
    primeira.replace(142, 1, QStringLiteral("2"));
    QByteArray bytes = primeira.toLatin1() + "\n";
    QBuffer buf(&bytes);
    const QString m = MsgArquivos([&] { b.LerRetorno(&buf); });
    // The switch happens before the reader runs and stays in force although that reader then
    // throws.
    EXPECT_EQ(b.Banco()->TipoCobranca(), cobBanestes);
    EXPECT_TRUE(m.startsWith(QStringLiteral("Função LerRetorno240 não implementada  para o banco Banestes")));
}

// Compares agency, account and CNPJ given in a file with the payee. Empty values are left out of
// the comparison, and a mismatch throws rather than returning false.
TEST(Retorno, ValidarDadosRetornoComparesThePayee)
{
    TZUZuBoleto b;
    b.Banco()->setTipoCobranca(cobBradesco);
    TZUZuCedente* c = b.Cedente();
    c->setCNPJCPF(QStringLiteral("11222333000181"));
    c->setAgencia(QStringLiteral("1234"));
    c->setConta(QStringLiteral("0012345"));
    c->CodigoCedente = QStringLiteral("123");
    TZUZuBanco* banco = b.Banco();
    const QString erroConta = QStringLiteral("Agencia: 1234 \\ Conta: 1234 do arquivo não correspondem aos dados do Cedente!");
    // 1234 occurs inside the account 0012345 but is not its ending, and is refused; 2345, its last
    // four digits, passes below.
    EXPECT_EQ(MsgArquivos([&] { banco->ValidarDadosRetorno(QStringLiteral("1234"), QStringLiteral("1234")); }), erroConta);
    EXPECT_TRUE(banco->ValidarDadosRetorno(QStringLiteral("1234"), QStringLiteral("2345")));
    // 00123 is not the ending of the account either; with the last argument true it is accepted,
    // and the payee code set above is 123.
    EXPECT_TRUE(banco->ValidarDadosRetorno(QStringLiteral("1234"), QStringLiteral("00123"), QString(), true));
    // A matching account does not make up for a different agency.
    EXPECT_THROW(banco->ValidarDadosRetorno(QStringLiteral("4321"), QStringLiteral("2345")), EZUZuBoletoException);
    EXPECT_EQ(MsgArquivos([&] { banco->ValidarDadosRetorno(QString(), QString(), QStringLiteral("99999999000199")); }),
              QStringLiteral("CNPJ\\CPF: 99999999000199 do arquivo não corresponde aos dados do Cedente!"));
    EXPECT_TRUE(banco->ValidarDadosRetorno(QString(), QString(), QStringLiteral("11222333000181")));
    b.LeCedenteRetorno = true;
    // None of the three values matches the payee. They pass because the payee is now to be taken
    // from the file, which leaves nothing to compare with.
    EXPECT_TRUE(banco->ValidarDadosRetorno(QStringLiteral("9"), QStringLiteral("9"), QStringLiteral("9")));
}

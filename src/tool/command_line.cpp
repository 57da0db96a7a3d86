// rostertool's command line: the commands, their options and their help.
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "tool/tool.h"

// ---------------------------------------------------------------- help

static const char* const ToolUsage[] = {
    "使い方: rostertool <コマンド> [オプション]   （ゲームのフォルダで実行します）",
    "",
    "  export FILE.csv [--all] [--cp932]   人物を表計算用のCSVに書き出します",
    "  import FILE.csv [--dry-run]         CSVの内容を調べ、人物ファイルに書き込みます",
    "  diff [--from DIR] [--to DIR] [--summary]",
    "                                      二組の人物ファイルの違いを示します",
    "  check                               ゲームのフォルダを調べます",
    "  backups                             バックアップを新しい順に示します",
    "  restore NAME                        バックアップを元に戻します",
    "",
    "  rostertool <コマンド> --help でコマンドごとの説明を、rostertool --version で版を示します。",
    "終了コード: 0 成功、1 入力やファイルのため何も変更していない、2 書き込みに失敗した",
};

// Each usage array is printed by PrintLines when its command gets --help or -h; RunTool reaches
// them through the commands table.
static const char* const ExportUsage[] = {
    "使い方: rostertool export FILE.csv [--all] [--cp932]",
    "使用中の人物（生年が1以上）を1行に1人ずつ、見出し行つきでCSVに書き出します。",
    "列: 番号、姓、名、人物編集の項目（同じ見出しと順序）、そのほかの項目（項目番号が見出し）。",
    "「(表示)」の列は名前を添えるだけのもので、import では読みません。",
    "  --all     1〜1999のすべての枠を書き出します",
    "  --cp932   UTF-8（BOMつき）の代わりにシフトJISで書き出します",
    "値はファイルにあるとおりに書き出します。人物ファイルは変更しません。",
};

static const char* const ImportUsage[] = {
    "使い方: rostertool import FILE.csv [--dry-run]",
    "export の形のCSVを読み、すべてのセルを調べてから data の人物ファイルに書き込みます。",
    "列の順序は自由で、一部の人物の行だけでもかまいません。UTF-8でもシフトJISでも読めます。",
    "誤りがあれば1件1行（行、列、値、守るべき決まり）ですべて示し、何も書き込みません。",
    "変わった値だけを書き込み、書き込む前に現在のファイルをバックアップします。",
    "  --dry-run   調べて変更点を示すだけで、書き込みません",
};

static const char* const DiffUsage[] = {
    "使い方: rostertool diff [--from DIR] [--to DIR] [--summary]",
    "二組の人物ファイルで異なる人物と項目を、番号、名前、項目名、旧値と新値で示します。",
    "オプションなしでは data に rosterpatch が defa から加える変更を示します。",
    "  --from DIR   比べる元のフォルダ（既定 data）。バックアップのフォルダも指定できます",
    "  --to DIR     比べる先のフォルダ（既定 defa）",
    "  --summary    件数だけを示します",
    "ファイルは変更しません。",
};

static const char* const CheckUsage[] = {
    "使い方: rostertool check",
    "ゲームのフォルダをエディタと同じように読み、エディタが出会う問題を示します:",
    "ない・読めない・短い・長いファイル、範囲外の値、表の外を指す番号、",
    "相互でない配偶者、枠に収まらない姓名。何も見つからなければ終了コード0です。",
};

static const char* const BackupsUsage[] = {
    "使い方: rostertool backups",
    "backup フォルダのバックアップを新しい順に示します。ファイルは変更しません。",
};

static const char* const RestoreUsage[] = {
    "使い方: rostertool restore NAME",
    "バックアップ NAME（backups で示される名前）のファイルを一組として元に戻します。",
    "戻す前に現在のファイルをバックアップします。不完全なバックアップや大きさの違う",
    "ファイルを含むバックアップは、理由を示して戻しません。",
};

// Expands to the array and its element count; this holds only for true arrays, not pointers.
#define LINES(lines) lines, (int)(sizeof lines / sizeof lines[0])

static void PrintLines(const char* const* lines, int count) {
    for (int i = 0; i < count; ++i) WriteConsoleLine(lines[i]);
}

// ---------------------------------------------------------------- commands

// What the arguments after the command may hold.
struct CommandArguments {
    // Left null when the command takes none; RunRestoreCommand and the export and import calls
    // receive it as is.
    const char* Positional;  // the one positional argument, or null
    // From and To stay null when not given and are passed to DiffPersons unchanged.
    const char* From;
    const char* To;
    bool All, Cp932, DryRun, Summary, Help;
};

// Combined in Command.Allowed. An option whose bit is absent falls through to the unknown-option
// refusal.
enum OptionBits : int { AllowAll = 1, AllowCp932 = 2, AllowDryRun = 4, AllowSummary = 8, AllowFromTo = 16 };

// Reads the arguments of a command. Refuses (with a line saying why) an
// option the command does not take, a value missing after --from or --to, a
// second positional argument, or a positional argument where none belongs.
static int ParseArguments(int argc, const char* const* argv, int allowed, int positionals, CommandArguments* out) {
    *out = CommandArguments{};
    // Starts at 2 because argv[1] is the command.
    for (int i = 2; i < argc; ++i) {
        const char* arg = argv[i];
        // Help is accepted by every command, but parsing goes on, so a later bad argument still
        // refuses.
        if (strcmp(arg, "--help") == 0 || strcmp(arg, "-h") == 0) {
            out->Help = true;
        } else if (strcmp(arg, "--all") == 0 && (allowed & AllowAll)) {
            out->All = true;
        } else if (strcmp(arg, "--cp932") == 0 && (allowed & AllowCp932)) {
            out->Cp932 = true;
        } else if (strcmp(arg, "--dry-run") == 0 && (allowed & AllowDryRun)) {
            out->DryRun = true;
        } else if (strcmp(arg, "--summary") == 0 && (allowed & AllowSummary)) {
            out->Summary = true;
        } else if ((strcmp(arg, "--from") == 0 || strcmp(arg, "--to") == 0) && (allowed & AllowFromTo)) {
            // "diff --from" as the last argument, or an empty value after it, refuses.
            if (i + 1 >= argc || argv[i + 1][0] == 0) {
                Say("%s のあとにフォルダを指定してください", arg);
                return 0;
            }
            (arg[2] == 'f' ? out->From : out->To) = argv[++i];
        } else if (arg[0] == '-' && arg[1] != 0) {
            Say("不明なオプションです: %s", arg);
            return 0;
        } else if (positionals > 0 && !out->Positional) {
            out->Positional = arg;
        } else {
            Say("不明な引数です: %s", arg);
            return 0;
        }
    }
    // A missing positional argument is refused unless help was asked for.
    if (!out->Help && positionals > 0 && !out->Positional) {
        WriteConsoleLine("ファイル名または名前を指定してください");
        return 0;
    }
    return 1;
}

int RunBackupsCommand();
int RunRestoreCommand(const char* name);

int RunTool(int argc, const char* const* argv) {
    if (argc < 2 || strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0 || strcmp(argv[1], "help") == 0) {
        PrintLines(LINES(ToolUsage));
        // A bare "rostertool" prints the usage but exits ToolRefused; an explicit help request
        // exits ToolOk.
        return argc < 2 ? ToolRefused : ToolOk;
    }
    const char* command = argv[1];
    CommandArguments args;
    struct Command {
        const char* Name;
        int Allowed;
        int Positionals;
        const char* const* Usage;
        int UsageLines;
    };
    // The switch below picks the handler by position in this table, so the order must match its
    // cases.
    static const Command commands[] = {
        {"export", AllowAll | AllowCp932, 1, LINES(ExportUsage)},
        {"import", AllowDryRun, 1, LINES(ImportUsage)},
        {"diff", AllowFromTo | AllowSummary, 0, LINES(DiffUsage)},
        {"check", 0, 0, LINES(CheckUsage)},
        {"backups", 0, 0, LINES(BackupsUsage)},
        {"restore", 0, 1, LINES(RestoreUsage)},
    };
    for (const Command& entry : commands) {
        if (strcmp(command, entry.Name) != 0) continue;
        // ParseArguments has already said why; this adds the command's help hint.
        if (!ParseArguments(argc, argv, entry.Allowed, entry.Positionals, &args)) {
            Say("rostertool %s --help で使い方を示します", entry.Name);
            return ToolRefused;
        }
        if (args.Help) {
            PrintLines(entry.Usage, entry.UsageLines);
            return ToolOk;
        }
        // The pointer difference gives the entry's position; index 5, restore, takes the default
        // case.
        switch ((int)(&entry - commands)) {
        case 0: return ExportPersons(args.Positional, args.All, args.Cp932);
        case 1: return ImportPersons(args.Positional, args.DryRun);
        case 2: return DiffPersons(args.From, args.To, args.Summary);
        case 3: return CheckGameFolder();
        case 4: return RunBackupsCommand();
        default: return RunRestoreCommand(args.Positional);
        }
    }
    // Reached only when no table entry matches the command.
    Say("不明なコマンドです: %s", command);
    WriteConsoleLine("rostertool --help で使い方を示します");
    return ToolRefused;
}

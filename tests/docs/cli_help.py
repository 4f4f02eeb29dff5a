"""What korvex-cli and korvex-sim say they take, read from their --help texts: the commands
(a verb, or a verb and its sub-command) with the options of each."""
import os
import re
import subprocess

# An option's own line, as Qt's parser and korvex-sim write it: two blanks, then the option
# (a wrapped description goes on further in). The headings around ("Options:") are Qt's texts,
# in the interface's language, so they are not looked for.
OPTION_LINE = re.compile(r"^  (?:(-\w), )?(--[\w-]+)")


def Help(program, *arguments):
    env = dict(os.environ, ASAN_OPTIONS="detect_leaks=0")
    env.pop("DISPLAY", None)
    done = subprocess.run([program, *arguments, "--help"], capture_output=True, text=True,
                          env=env, timeout=60)
    if done.returncode != 0:
        raise SystemExit(f"{program} {' '.join(arguments)} --help ended with {done.returncode}: "
                         f"{done.stderr}")
    return done.stdout


def Options(text):
    """The options a help text lists, short and long."""
    found = []
    for line in text.split("\n"):
        m = OPTION_LINE.match(line)
        if m:
            found += [o for o in m.groups() if o]
    return found


def IsOverview(text):
    """A verb's help that lists sub-commands instead of options."""
    return not Options(text)


def Verbs(text):
    section = text.split("Verbs:\n", 1)[1].split("\n\n", 1)[0]
    return [m.group(1) for m in re.finditer(r"^  ([a-z]+)\s", section, re.M)]


def SubCommands(verb, text):
    """The sub-commands an overview lists: as 'korvex-cli VERB SUB' usage lines or as an
    indented list."""
    subs = re.findall(r"korvex-cli " + verb + r" ([a-z]+)\b", text)
    subs += re.findall(r"^  ([a-z]+) ", text, re.M)
    return [s for i, s in enumerate(subs) if s not in subs[:i]]


def Commands(cli):
    """{command: [options]} for every verb and sub-command, and the options of the general help."""
    general = Help(cli)
    commands = {}
    for verb in Verbs(general):
        text = Help(cli, verb)
        if not IsOverview(text):
            commands[verb] = Options(text)
            continue
        for sub in SubCommands(verb, text):
            commands[f"{verb} {sub}"] = Options(Help(cli, verb, sub))
    general_options = sorted(set(re.findall(r"(?<![\w-])(--[a-z][\w-]*)", general)))
    return commands, general_options


def SimOptions(sim):
    return Options(Help(sim))

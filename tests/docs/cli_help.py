"""What korvex-cli and korvex-sim say they take, read from their --help texts: the commands
(a verb, or a verb and its sub-command) with the options of each."""
import os
import re
import subprocess

OPTION_LINE = re.compile(r"^\s+(?:(-\w), )?(--[\w-]+)")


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
    """The options of a help text's Options: section, short and long."""
    found = []
    section = text.split("Options:\n", 1)[1] if "Options:\n" in text else ""
    for line in section.split("\n"):
        if line and not line.startswith(" "):
            break
        m = OPTION_LINE.match(line)
        if m:
            found += [o for o in m.groups() if o]
    return found


def Verbs(text):
    section = text.split("Verbs:\n", 1)[1].split("\n\n", 1)[0]
    return [m.group(1) for m in re.finditer(r"^  ([a-z]+)\s", section, re.M)]


def SubCommands(verb, text):
    """A verb without an Options: section is an overview of its sub-commands: listed as
    'korvex-cli VERB SUB' usage lines or as an indented list."""
    subs = re.findall(r"korvex-cli " + verb + r" ([a-z]+)\b", text)
    subs += re.findall(r"^  ([a-z]+) ", text, re.M)
    return [s for i, s in enumerate(subs) if s not in subs[:i]]


def Commands(cli):
    """{command: [options]} for every verb and sub-command, and the options of the general help."""
    general = Help(cli)
    commands = {}
    for verb in Verbs(general):
        text = Help(cli, verb)
        if "Options:\n" in text:
            commands[verb] = Options(text)
            continue
        for sub in SubCommands(verb, text):
            commands[f"{verb} {sub}"] = Options(Help(cli, verb, sub))
    general_options = sorted(set(re.findall(r"(?<![\w-])(--[a-z][\w-]*)", general)))
    return commands, general_options


def SimOptions(sim):
    return Options(Help(sim))

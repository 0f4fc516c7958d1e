#!/usr/bin/env python3
"""rule-parser-messages.py REPORT: prints the table of rules/RuleMessages.cpp
that gives each state of the rule parser the string resource (group 9,
390-470) describing where in the grammar the parser stands.

REPORT is bison's state report of rules/RuleGrammar.y:
    bison --report=state -o /tmp/g.cpp rules/RuleGrammar.y   (writes /tmp/g.output)
Each state is described by its first item: the rule's left side, and where
the dot stands in its right side. Run it again whenever the grammar changes.
"""
import re
import sys

DOT = "\u2022"


def by_item(lhs, rhs, dot):
    """The resource number for an item lhs: rhs with the dot before rhs[dot]."""
    before = rhs[dot - 1] if dot > 0 else None
    first = rhs[0] if rhs else None
    if lhs == "$accept":
        return 467 if dot > 0 else 390
    if lhs in ("RuleSource", "UnitList") and rhs and dot == len(rhs):
        return 467
    if lhs in ("RuleSource", "BeginSource", "UnitList", "Unit"):
        return 390
    if lhs == "VerbFrameDefinition":
        return {1: 391, 2: 392, 3: 393}.get(dot, 391)
    if lhs in ("FrameEntryList", "FrameEntry"):
        return 461 if before == "ARROW" else 457
    if lhs in ("FramePattern", "FrameSlotList"):
        return 458
    if lhs in ("FrameSlot", "FrameSlotKind"):
        return 459
    if lhs in ("FrameSlotCondition", "FrameConditionStart"):
        return 460
    if lhs in ("FrameActions", "FrameActionList"):
        return 461
    if lhs == "FrameAction":
        return {"ADD_OBJ": 463, "MAKE": 464, "UNIT_OP": 465, "VERB_ACTION": 466}.get(first, 462)
    if lhs == "ProcedureDefinition":
        return {1: 395, 2: 396, 3: 395, 4: 398}.get(dot, 399)
    if lhs == "CallList":
        return 399
    if lhs == "Call":
        return 401 if first == "CALL_KEYED_RULES" else 400
    if lhs in ("RuleProcedure", "TraversalKind"):
        return 402 if dot <= 4 else 403
    if lhs == "RuleList":
        return 403
    if lhs in ("Rule", "startRule"):
        if before == "ARROW":
            return 406
        if before in ("ActionList", "SEMICOLON"):
            return 407
        return 404 if dot <= 1 else 405
    if lhs == "Pattern":
        return 405
    if lhs in ("PatternElement", "GroupOpen"):
        if before == "GroupClose":
            return 470
        return 409 if dot >= 2 else 405
    if lhs == "GroupClose":
        return 470
    if lhs == "AllMarker":
        return 450 if before == "ALL" else 451
    if lhs == "NodeTest":
        return 408
    if lhs in ("TestExpression", "UnaryTestExpression"):
        return 397
    if lhs == "Test":
        if first == "SENTENCE_ATTR":
            return 468
        if first == "AS":
            return 453 if dot >= 3 else 452
        if first == "IS_PARTICLE_OF":
            return 454
        if "NODE_TYPE" in rhs[:dot] or before == "GroupReference" and "NODE_TYPE" in rhs:
            return 455
        if "PUNCT_TYPE" in rhs:
            return 456
        return 397
    if lhs == "AgreementClass":
        return 452
    if lhs in ("NodeReference", "GroupReference", "ReferenceSelector"):
        return 410
    if lhs == "CurNodePath":
        return 411 if dot >= 1 else 410
    if lhs in ("PathStepList",):
        return 412
    if lhs == "PathStep":
        if first == "CHILD":
            return 413
        if first == "PARENT":
            return 414 if dot >= 2 else 415
        return 412
    if lhs in ("TransStep", "TransIndex"):
        return 416
    if lhs in ("CPairStep", "CPairIndex"):
        return 417
    if lhs == "FirstOrLast":
        return 418
    if lhs == "SideStep":
        return 419
    if lhs == "AttrTest":
        if first == "AttrTestKind":
            return 421 if dot >= 1 else 420
        return 440 if dot >= 1 else 420
    if lhs == "AttrTestKind":
        return 421
    if lhs == "AttrParm":
        if before == "PART_OF_SPEECH":
            return 423
        if before == "FEATURE":
            return 424
        if before == "FORM_CODE":
            return 425
        return 422
    if lhs == "WordClass":
        return 422
    if lhs == "LiteralValue":
        return 448
    if lhs == "AttributeTarget":
        return 469 if first == "VALUE" else 440
    if lhs in ("ActionList", "Action", "ActionGroupOpen", "ActionGroupClose", "ThenActions"):
        return 426
    if lhs == "IfHead":
        return 428
    if lhs == "ElseHead":
        return 427
    if lhs == "BasicAction":
        return {"ADD_GROUP": 429, "ADD_STRING_NODE": 431, "AuxNodeKind": 432,
                "AddWordKind": 433, "ADD_PUNCT": 434}.get(first, 435)
    if lhs == "GroupMemberList":
        return 430
    if lhs == "AuxNodeKind":
        return 432
    if lhs == "AddWordKind":
        return 433
    if lhs in ("AllSelector", "NodeSelector"):
        return 435
    if lhs == "NodeNumber":
        return 449
    if lhs in ("AssignmentList",):
        return 436
    if lhs == "Assignment":
        if first == "SENTENCE_ATTR":
            return 437
        if first == "GroupRoleKind":
            return 438
        return 436
    if lhs == "GroupRoleKind":
        return 438
    if lhs == "ProcedureCall":
        return 439
    if lhs == "NodeAssignment":
        if len(rhs) > 1 and rhs[1] == "NODE_ATTR":
            return 440
        if len(rhs) > 1 and rhs[1] == "NODE_LINK":
            return 442 if dot >= 7 else 441
        if len(rhs) > 1 and rhs[1] == "WordChangeKind":
            return 443
        return 436
    if lhs == "AttrAction":
        return 445 if first == "GUESS" else 444
    if lhs == "AttrActionKind":
        return 444
    if lhs == "WordChangeKind":
        return 443
    if lhs == "ValueExpression":
        return 447 if first == "NODE" and dot >= 1 else 446
    if lhs == "SimpleValue":
        return 446
    return 394


def main():
    text = open(sys.argv[1], encoding="utf-8").read()
    states = {}
    for block in re.split(r"\n(?=State \d+\n)", text):
        m = re.match(r"State (\d+)\n", block)
        if not m:
            continue
        number = int(m.group(1))
        lhs = None
        for line in block.splitlines()[1:]:
            im = re.match(r"\s+\d+ (\S+): (.*)$", line)
            if im:
                lhs, rest = im.group(1), im.group(2)
                break
        if lhs is None:
            states[number] = 394
            continue
        words = [w for w in rest.replace("%empty", "").split()]
        dot = words.index(DOT)
        rhs = words[:dot] + words[dot + 1:]
        states[number] = by_item(lhs, rhs, dot)
    count = max(states) + 1
    print(f"// {count} states, generated by scripts/rule-parser-messages.py")
    print(f"constexpr uint16_t kStateCount = {count};")
    print("constexpr uint16_t kStateMessages[kStateCount] = {")
    row = []
    for n in range(count):
        row.append(str(states.get(n, 394)))
        if len(row) == 16:
            print("    " + ", ".join(row) + ",")
            row = []
    if row:
        print("    " + ", ".join(row) + ",")
    print("};")


main()

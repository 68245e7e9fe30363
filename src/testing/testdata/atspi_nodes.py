# The accessibility tree as the test helpers walk it (answer_dialog.py,
# open_file_chooser.py): a node's children, and a node with all below it.
# The program changes under a walk: a node that went away has no children.
from gi.repository import GLib


def children(node):
    try:
        count = node.get_child_count()
    except GLib.Error:
        return
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        if child is not None:
            yield child


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)

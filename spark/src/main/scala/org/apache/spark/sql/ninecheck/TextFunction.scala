package org.apache.spark.sql.ninecheck

import org.apache.spark.sql.catalyst.expressions.{ExpectsInputTypes, Expression, UnaryExpression}
import org.apache.spark.sql.catalyst.expressions.codegen.{CodegenContext, ExprCode}
import org.apache.spark.sql.internal.types.StringTypeWithCollation
import org.apache.spark.sql.types.{AbstractDataType, BinaryType, DataType, TypeCollection}
import org.apache.spark.unsafe.types.UTF8String

/** A Spark SQL function of one text, as a Catalyst expression: it takes a `STRING` of any
  * collation, read as its bytes whether or not they are UTF-8, or a `BINARY`. Its argument's type
  * is checked when the query is analysed, so that any other type fails there with Spark's own
  * `DATATYPE_MISMATCH`. NULL gives NULL. Every answer is the library's, through [[Answers]], which
  * both the interpreted and the generated code call.
  */
abstract class TextFunction extends UnaryExpression with ExpectsInputTypes {

  override def inputTypes: Seq[AbstractDataType] = Seq(TextFunction.Text)

  override def nullIntolerant: Boolean = true

  /** The answer for the bytes of the argument, which is not NULL, as Spark holds a value of the
    * function's type (null for NULL).
    */
  protected def answer(text: Array[Byte]): Any

  /** The name of the method of [[Answers]] that gives the answer. */
  protected def method: String

  // A string's value is a UTF8String, a binary's a byte[].
  override protected def nullSafeEval(text: Any): Any = answer(text match {
    case string: UTF8String => string.getBytes
    case bytes => bytes.asInstanceOf[Array[Byte]]
  })

  override protected def doGenCode(context: CodegenContext, result: ExprCode): ExprCode =
    defineCodeGen(context, result, callCode)

  /** The Java expression that calls [[method]] of [[Answers]] on the bytes of `text`, the Java
    * expression of the argument's value: a string's `UTF8String` or a binary's `byte[]`.
    */
  protected def callCode(text: String): String = {
    val bytes = if (child.dataType == BinaryType) text else s"$text.getBytes()"
    s"${classOf[Answers.type].getName.stripSuffix("$")}.$method($bytes)"
  }
}

object TextFunction {

  /** A string of any collation. */
  val AnyString: AbstractDataType = StringTypeWithCollation(
    supportsTrimCollation = true, supportsCaseSpecifier = true, supportsAccentSpecifier = true)

  /** A string of any collation, or a binary. */
  val Text: AbstractDataType = TypeCollection(AnyString, BinaryType)
}

/** A function whose answer is NULL for some texts that are not NULL: `Answers.method` gives that
  * NULL as `null` or as -1, which `isNull` tells.
  */
abstract class PartialTextFunction extends TextFunction {

  override def nullable: Boolean = true

  /** The Java test of `value`, the answer of [[Answers]], for NULL. */
  protected def isNull(value: String): String

  override protected def doGenCode(context: CodegenContext, result: ExprCode): ExprCode =
    nullSafeCodeGen(context, result, text =>
      s"${result.value} = ${callCode(text)}; ${result.isNull} = ${isNull(result.value.toString)};")
}

/** `checkdigit_decide(number)`: 0, 1 or 2 (an `INT`), exactly as the program. */
case class Decide(child: Expression) extends TextFunction {
  override def dataType: DataType = org.apache.spark.sql.types.IntegerType
  override def prettyName: String = "checkdigit_decide"
  override protected def answer(text: Array[Byte]): Any = Answers.decide(text)
  override protected def method: String = "decide"
  override protected def withNewChildInternal(newChild: Expression): Decide = copy(child = newChild)
}

/** `checkdigit_is_valid(number)`: true when `checkdigit_decide` is 0. */
case class IsValid(child: Expression) extends TextFunction {
  override def dataType: DataType = org.apache.spark.sql.types.BooleanType
  override def prettyName: String = "checkdigit_is_valid"
  override protected def answer(text: Array[Byte]): Any = Answers.isValid(text)
  override protected def method: String = "isValid"
  override protected def withNewChildInternal(newChild: Expression): IsValid = copy(child = newChild)
}

/** `checkdigit_explain(number)`: the library's JSON object, as a `STRING`. */
case class Explain(child: Expression) extends TextFunction {
  override def dataType: DataType = org.apache.spark.sql.types.StringType
  override def prettyName: String = "checkdigit_explain"
  override protected def answer(text: Array[Byte]): Any = Answers.explain(text)
  override protected def method: String = "explain"
  override protected def withNewChildInternal(newChild: Expression): Explain = copy(child = newChild)
}

/** `checkdigit_sentence(number)`: the library's sentence of why it is or is not valid. */
case class Sentence(child: Expression) extends TextFunction {
  override def dataType: DataType = org.apache.spark.sql.types.StringType
  override def prettyName: String = "checkdigit_sentence"
  override protected def answer(text: Array[Byte]): Any = Answers.sentence(text)
  override protected def method: String = "sentence"
  override protected def withNewChildInternal(newChild: Expression): Sentence = copy(child = newChild)
}

/** `checkdigit_check_digit(head)`: the digit (an `INT`) that completes a head, eight characters
  * once trimmed, into a valid number, the plain one inside the shifted block; NULL when none does.
  */
case class CheckDigit(child: Expression) extends PartialTextFunction {
  override def dataType: DataType = org.apache.spark.sql.types.IntegerType
  override def prettyName: String = "checkdigit_check_digit"
  override protected def answer(head: Array[Byte]): Any = {
    val digit = Answers.checkDigit(head)
    if (digit < 0) null else digit
  }
  override protected def method: String = "checkDigit"
  override protected def isNull(value: String): String = s"$value < 0"
  override protected def withNewChildInternal(newChild: Expression): CheckDigit = copy(child = newChild)
}

/** `checkdigit_complete(head)`: the trimmed head followed by its check digit; NULL when no digit
  * completes it.
  */
case class Complete(child: Expression) extends PartialTextFunction {
  override def dataType: DataType = org.apache.spark.sql.types.StringType
  override def prettyName: String = "checkdigit_complete"
  override protected def answer(head: Array[Byte]): Any = Answers.complete(head)
  override protected def method: String = "complete"
  override protected def isNull(value: String): String = s"$value == null"
  override protected def withNewChildInternal(newChild: Expression): Complete = copy(child = newChild)
}

/** `checkdigit_compact(text)`: the string without its leading and trailing spaces, as the program
  * trims, of the string's own type; it takes a `STRING` alone, since one function has one type of
  * answer.
  */
case class Compact(child: Expression) extends TextFunction {
  override def inputTypes: Seq[AbstractDataType] = Seq(TextFunction.AnyString)
  override def dataType: DataType = child.dataType
  override def prettyName: String = "checkdigit_compact"
  override protected def answer(text: Array[Byte]): Any = Answers.compact(text)
  override protected def method: String = "compact"
  override protected def withNewChildInternal(newChild: Expression): Compact = copy(child = newChild)
}
